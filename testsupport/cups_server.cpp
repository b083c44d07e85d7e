#include "testsupport/cups_server.h"

#include <cups/cups.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "util/files.h"

namespace testsupport {

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";

// Anyone may do anything: the socket is private to the test.
constexpr const char* kCupsdConf = R"(LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";

// An 80 mm roll printer that takes PDF: its own paper sizes, one of them 80 x 297 mm, any
// length up to 200 inches (14,400 points) and no unprintable margins; its supply levels are
// not asked for (the socket backend would wait seconds for an SNMP answer); a job's copies are
// made by the filters, so the paper shows them.
constexpr const char* kRollPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ROLO80.PPD"
*Manufacturer: "Teste"
*Product: "(Rolo 80 mm)"
*ModelName: "Rolo 80 mm"
*ShortNickName: "Rolo 80 mm"
*NickName: "Rolo 80 mm"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*cupsSNMPSupplies: False
*cupsManualCopies: True
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: X80MMY297MM
*PageSize X80MMY297MM/80 x 297 mm: "<</PageSize[227 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: X80MMY297MM
*PageRegion X80MMY297MM/80 x 297 mm: "<</PageSize[227 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: X80MMY297MM
*ImageableArea X80MMY297MM: "0 0 227 842"
*DefaultPaperDimension: X80MMY297MM
*PaperDimension X80MMY297MM: "227 842"
*VariablePaperSize: True
*MaxMediaWidth: "227"
*MaxMediaHeight: "14400"
*HWMargins: 0 0 0 0
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 72 227
*ParamCustomPageSize Height: 2 points 36 14400
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
)ppd";

std::string PrintersConf(const std::vector<CupsQueue>& queues) {
  std::string text;
  for (const auto& queue : queues) {
    const std::string tag = queue.isDefault ? "DefaultPrinter" : "Printer";
    text += "<" + tag + " " + queue.name + ">\nDeviceURI " + queue.deviceUri + "\nState Idle\nAccepting " +
            (queue.accepting ? "Yes" : "No") + "\nShared No\n" +
            (queue.copiesDefault > 0 ? "Option copies " + std::to_string(queue.copiesDefault) + "\n" : "") + "</" +
            tag + ">\n";
  }
  return text;
}

}  // namespace

CupsServer::CupsServer(const std::vector<CupsQueue>& queues) {
  if (!std::filesystem::exists(kCupsd))
    throw std::runtime_error("cupsd not installed: scripts/test installs scripts/deps-test.txt");
  const std::string root = folder_.Path();
  // The backends run as the spooler's own user and read the spool folder.
  ::chmod(root.c_str(), 0755);
  for (const char* sub : {"spool", "cache", "state", "tmp", "log"}) util::ForceDirectories(folder_.File(sub));
  socket_ = folder_.File("cups.sock");
  util::WriteFileAtomic(folder_.File("cupsd.conf"), "Listen " + socket_ + "\n" + kCupsdConf);
  util::WriteFileAtomic(folder_.File("cups-files.conf"), "ServerRoot " + root + "\nRequestRoot " + root +
                                                             "/spool\nCacheDir " + root + "/cache\nStateDir " + root +
                                                             "/state\nTempDir " + root + "/tmp\nAccessLog " + root +
                                                             "/log/access_log\nErrorLog " + root +
                                                             "/log/error_log\nPageLog " + root + "/log/page_log\n");
  util::WriteFileAtomic(folder_.File("printers.conf"), PrintersConf(queues));
  // A queue's driver is the PPD named after it; the filters read it as the spooler's user.
  util::ForceDirectories(folder_.File("ppd"));
  for (const auto& queue : queues) {
    if (!queue.rollDriver) continue;
    const std::string ppd = folder_.File("ppd/" + queue.name + ".ppd");
    util::WriteFileAtomic(ppd, kRollPpd);
    ::chmod(ppd.c_str(), 0644);
  }
  for (const char* sub : {"spool", "cache", "state", "tmp", "log", "ppd"}) ::chmod(folder_.File(sub).c_str(), 0755);
  daemon_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{kCupsd, "-f", "-c", folder_.File("cupsd.conf"), "-s", folder_.File("cups-files.conf")});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(socket_)) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("cupsd did not start: " + util::ReadTextFile(folder_.File("log/error_log")));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  cupsSetServer(socket_.c_str());
}

CupsServer::~CupsServer() {
  cupsSetServer(nullptr);
  daemon_.reset();
}

std::vector<CupsJob> CupsServer::Jobs(const std::string& queue) const {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<CupsJob> found;
  for (int i = 0; i < count; ++i)
    found.push_back({jobs[i].id, jobs[i].title ? jobs[i].title : "", jobs[i].state == IPP_JSTATE_COMPLETED});
  cupsFreeJobs(count, jobs);
  std::sort(found.begin(), found.end(), [](const CupsJob& a, const CupsJob& b) { return a.id < b.id; });
  return found;
}

bool CupsServer::WaitForCompletedJobs(const std::string& queue, std::size_t count, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto jobs = Jobs(queue);
    if (static_cast<std::size_t>(
            std::count_if(jobs.begin(), jobs.end(), [](const CupsJob& j) { return j.completed; })) >= count)
      return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace testsupport
