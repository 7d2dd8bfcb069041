// A folder of this process's own for the targets whose readers open files.
#pragma once

#include <filesystem>

namespace catnap_fuzz {

/// Made under the system's temporary folder on first use and removed with everything in it when the
/// process ends normally. An input that crashes leaves it behind, beside the input libFuzzer keeps.
const std::filesystem::path& ScratchFolder();

}  // namespace catnap_fuzz
