#pragma once

namespace vk {

// Makes a write past the file-size limit (RLIMIT_FSIZE) fail with EFBIG
// instead of ending the program by SIGXFSZ, so a save that hits the limit is
// reported as any failed save is. Programs started later get the default
// action back when they are executed.
void LetFileSizeLimitFailWrites();

}  // namespace vk
