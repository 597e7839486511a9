#pragma once

// The utilities' host for the tests: the real one on the temporary
// directories the tests make (extended attributes, archives, files made
// beneath a directory), with drive figures and a file system without
// extended attributes to be had on request.

#include <map>
#include <memory>
#include <optional>

#include "platform/dos/host_utilities.hpp"

namespace vk::test {

class FakeUtilities : public HostUtilities {
 public:
  bool no_extended_attributes = false;  // as on a FAT or network drive
  // As the host refuses a user who is not root: no record for a file
  // without its write permission.
  bool records_need_write_permission = false;
  bool records_refused = false;         // every record refused
  std::optional<DriveFigures> figures;  // set: every drive has these
  int xattr_reads = 0;  // by path and through open directories (not through open files)

  std::unique_ptr<HostDirectory> OpenDirectory(const std::filesystem::path& path,
                                               std::error_code& error) override {
    auto opened = HostUtilities::OpenDirectory(path, error);
    if (opened == nullptr) return nullptr;
    return std::make_unique<Directory>(*this, std::move(opened));
  }

  XattrStatus ReadXattr(const std::filesystem::path& path, const std::string& name,
                        std::string& value) override {
    ++xattr_reads;
    if (no_extended_attributes) return XattrStatus::kUnsupported;
    return HostUtilities::ReadXattr(path, name, value);
  }
  XattrStatus WriteXattr(const std::filesystem::path& path, const std::string& name,
                         std::string_view value) override {
    if (no_extended_attributes) return XattrStatus::kUnsupported;
    const bool writable = (std::filesystem::status(path).permissions() &
                           std::filesystem::perms::owner_write) != std::filesystem::perms::none;
    if (records_refused || (records_need_write_permission && !writable))
      return XattrStatus::kFailed;
    return HostUtilities::WriteXattr(path, name, value);
  }
  std::optional<DriveFigures> Figures(const std::filesystem::path& root) override {
    if (figures) return figures;
    return HostUtilities::Figures(root);
  }

 private:
  // The real directory, its extended attributes read as the fake says.
  class Directory : public HostDirectory {
   public:
    Directory(FakeUtilities& fake, std::unique_ptr<HostDirectory> real)
        : fake_(fake), real_(std::move(real)) {}
    bool List(const std::function<void(std::string_view, EntryKind)>& each) override {
      return real_->List(each);
    }
    std::optional<EntryStatus> Status(const std::string& name, bool follow) override {
      return real_->Status(name, follow);
    }
    XattrStatus ReadXattr(const std::string& name, const std::string& key,
                          std::string& value) override {
      ++fake_.xattr_reads;
      if (fake_.no_extended_attributes) return XattrStatus::kUnsupported;
      return real_->ReadXattr(name, key, value);
    }
    std::unique_ptr<OpenedEntry> OpenFile(const std::string& name,
                                          std::error_code& error) override {
      return AsTheFakeSays(real_->OpenFile(name, error));
    }
    std::unique_ptr<OpenedEntry> OpenListedFile(const std::string& name,
                                                std::error_code& error) override {
      return AsTheFakeSays(real_->OpenListedFile(name, error));
    }
    std::unique_ptr<FileWriter> WriteFile(const std::string& name, WriteMode mode,
                                          std::error_code& error) override {
      return real_->WriteFile(name, mode, error);
    }
    std::unique_ptr<HostDirectory> Enter(const std::string& name, std::error_code& error) override {
      auto entered = real_->Enter(name, error);
      if (entered == nullptr) return nullptr;
      return std::make_unique<Directory>(fake_, std::move(entered));
    }
    std::unique_ptr<HostDirectory> Make(const std::string& name, std::error_code& error) override {
      auto entered = real_->Make(name, error);
      if (entered == nullptr) return nullptr;
      return std::make_unique<Directory>(fake_, std::move(entered));
    }

   private:
    // A file opened on a file system that keeps no extended attributes.
    class WithoutXattrs : public OpenedEntry {
     public:
      explicit WithoutXattrs(std::unique_ptr<OpenedEntry> real) : real_(std::move(real)) {}
      std::ptrdiff_t Read(std::span<char> buffer) override { return real_->Read(buffer); }
      const EntryStatus& Status() override { return real_->Status(); }
      XattrStatus ReadXattr(const std::string&, std::string&) override {
        return XattrStatus::kUnsupported;
      }

     private:
      std::unique_ptr<OpenedEntry> real_;
    };

    std::unique_ptr<OpenedEntry> AsTheFakeSays(std::unique_ptr<OpenedEntry> opened) {
      if (opened == nullptr || !fake_.no_extended_attributes) return opened;
      return std::make_unique<WithoutXattrs>(std::move(opened));
    }

    FakeUtilities& fake_;
    std::unique_ptr<HostDirectory> real_;
  };
};

}  // namespace vk::test
