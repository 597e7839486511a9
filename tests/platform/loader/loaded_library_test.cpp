#include "platform/loaded_library.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

using Answer = int (*)();
using Twice = int (*)(int);

// Whether some part of the process has the library mapped.
bool Mapped(const char* library_name) {
  return static_cast<bool>(LoadLibrary(library_name, {}, LibraryOpen::kMappedAlready));
}

TEST(LoadedLibrary, FindsEveryFunctionOfTheTable) {
  Answer answer = nullptr;
  Twice twice = nullptr;
  const LibraryFunction table[] = {FunctionSlot("vk_fixture_answer", answer),
                                   FunctionSlot("vk_fixture_twice", twice)};
  const LoadedLibrary library = LoadLibrary(VK_FIXTURE_LIBRARY, table);
  ASSERT_TRUE(library) << library.failure;
  EXPECT_EQ(library.failure, "");
  ASSERT_NE(answer, nullptr);
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(twice(21), 42);
  // Now mapped, it is found without being loaded again.
  Answer again = nullptr;
  const LibraryFunction one[] = {FunctionSlot("vk_fixture_answer", again)};
  ASSERT_TRUE(LoadLibrary(VK_FIXTURE_LIBRARY, one, LibraryOpen::kMappedAlready));
  EXPECT_EQ(again, answer);
}

// All or nothing: a function the library lacks leaves every slot as it was,
// says which it was, and closes the library again.
TEST(LoadedLibrary, AMissingFunctionFillsNoSlotAndClosesTheLibrary) {
  ASSERT_FALSE(Mapped(VK_UNOPENED_FIXTURE_LIBRARY));
  Answer answer = nullptr;
  Twice twice = nullptr;
  const LibraryFunction table[] = {FunctionSlot("vk_fixture_answer", answer),
                                   FunctionSlot("vk_fixture_thrice", twice)};
  const LoadedLibrary library = LoadLibrary(VK_UNOPENED_FIXTURE_LIBRARY, table);
  EXPECT_FALSE(library);
  EXPECT_EQ(library.handle, nullptr);
  EXPECT_EQ(library.failure,
            std::string(VK_UNOPENED_FIXTURE_LIBRARY) + " has no function vk_fixture_thrice");
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(twice, nullptr);
  EXPECT_FALSE(Mapped(VK_UNOPENED_FIXTURE_LIBRARY));
}

TEST(LoadedLibrary, AMissingLibrarySaysWhatTheHostSaid) {
  Answer answer = nullptr;
  const LibraryFunction table[] = {FunctionSlot("vk_fixture_answer", answer)};
  const LoadedLibrary missing = LoadLibrary("libvk-no-such-library.so.7", table);
  EXPECT_FALSE(missing);
  EXPECT_EQ(
      missing.failure,
      "libvk-no-such-library.so.7: cannot open shared object file: No such file or directory");
  EXPECT_EQ(answer, nullptr);
  // Only looked for among what is mapped, an installed library not yet opened is not had.
  const LoadedLibrary unopened =
      LoadLibrary(VK_UNOPENED_FIXTURE_LIBRARY, table, LibraryOpen::kMappedAlready);
  EXPECT_FALSE(unopened);
  EXPECT_EQ(unopened.failure, std::string(VK_UNOPENED_FIXTURE_LIBRARY) + " is not loaded");
  EXPECT_EQ(answer, nullptr);
}

}  // namespace
}  // namespace vk
