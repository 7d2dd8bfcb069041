// On the desktop the listed files lie in the data folder already: nothing to fetch.
#include "app/platform/late_files.hpp"

namespace app {

void FetchLateFile(const std::string&, const std::filesystem::path&,
                   const std::shared_ptr<LateFiles::Pending>&) {}

void AnnounceStartDownloadsOver() {}

}  // namespace app
