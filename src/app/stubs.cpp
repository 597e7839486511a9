// Placeholder until the application core lands.
#include "app/application.hpp"

namespace vk {

int RunApplication(AppServices&) {
  return 0;
}

}  // namespace vk
