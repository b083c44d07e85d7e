#include "testsupport/cups_server.h"

#include <cups/cups.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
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

// How long a spooler may take to answer once started: room for a loaded two-core machine.
constexpr auto kStartDeadline = std::chrono::seconds(30);
constexpr auto kStartPoll = std::chrono::milliseconds(10);

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// A connection of its own to the spooler on `socket`, whatever server this thread's libcups
// is pointed at; null when nothing answers there.
Connection Connect(const std::string& socket) {
  return Connection(httpConnect2(socket.c_str(), 631, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr));
}

// What a spooler answers about its queues: each queue's name with whether it accepts jobs,
// and the default printer's name (empty when it has none).
struct SpoolerAnswer {
  std::map<std::string, bool> accepting;
  std::string defaultPrinter;
};

// The attributes `operation` answers for each printer, group by group; null when the
// spooler gave no answer (the reason is then cupsLastErrorString()).
ipp_t* AskPrinters(http_t* http, ipp_op_t operation) {
  static const char* const kAttributes[] = {"printer-name", "printer-is-accepting-jobs"};
  ipp_t* request = ippNewRequest(operation);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kAttributes);
  ipp_t* response = cupsDoRequest(http, request, "/");
  const ipp_status_t status = cupsLastError();
  if (response && status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND) {
    ippDelete(response);
    return nullptr;
  }
  return response;
}

// The spooler's answer over `socket`, asked as a client asks it (a spooler with no queue, or
// no default printer, answers "not found"); nothing while it does not answer, and `whyNot`
// then says why.
std::optional<SpoolerAnswer> Ask(const std::string& socket, std::string& whyNot) {
  const Connection http = Connect(socket);
  if (!http) {
    whyNot = std::strerror(errno);
    return std::nullopt;
  }
  ipp_t* printers = AskPrinters(http.get(), IPP_OP_CUPS_GET_PRINTERS);
  if (!printers) {
    whyNot = cupsLastErrorString();
    return std::nullopt;
  }
  SpoolerAnswer answer;
  std::string name;
  bool accepting = false;
  for (ipp_attribute_t* attribute = ippFirstAttribute(printers);; attribute = ippNextAttribute(printers)) {
    const char* attributeName = attribute ? ippGetName(attribute) : nullptr;
    if (!attributeName) {  // the end of a printer's group
      if (!name.empty()) answer.accepting[name] = accepting;
      name.clear();
      accepting = false;
      if (!attribute) break;
    } else if (ippGetGroupTag(attribute) == IPP_TAG_PRINTER && !std::strcmp(attributeName, "printer-name")) {
      name = ippGetString(attribute, 0, nullptr);
    } else if (ippGetGroupTag(attribute) == IPP_TAG_PRINTER &&
               !std::strcmp(attributeName, "printer-is-accepting-jobs")) {
      accepting = ippGetBoolean(attribute, 0);
    }
  }
  ippDelete(printers);
  ipp_t* defaultPrinter = AskPrinters(http.get(), IPP_OP_CUPS_GET_DEFAULT);
  if (!defaultPrinter) {
    whyNot = cupsLastErrorString();
    return std::nullopt;
  }
  if (ipp_attribute_t* found = ippFindAttribute(defaultPrinter, "printer-name", IPP_TAG_NAME))
    answer.defaultPrinter = ippGetString(found, 0, nullptr);
  ippDelete(defaultPrinter);
  return answer;
}

// What of `queues` the answer lacks, in words; empty when it has every queue as given.
std::string Missing(const std::vector<CupsQueue>& queues, const SpoolerAnswer& answer) {
  std::string missing;
  const auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
  for (const CupsQueue& queue : queues) {
    const auto found = answer.accepting.find(queue.name);
    if (found == answer.accepting.end())
      add("the queue \"" + queue.name + "\"");
    else if (found->second != queue.accepting)
      add("\"" + queue.name + "\" " + (queue.accepting ? "accepting" : "refusing") + " jobs");
    if (queue.isDefault && answer.defaultPrinter != queue.name)
      add("\"" + queue.name + "\" as the default printer (it names \"" + answer.defaultPrinter + "\")");
  }
  return missing;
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
  WaitUntilAnswering(queues);
  cupsSetServer(socket_.c_str());
}

// Ready is when cupsd answers over its socket with every queue as given: its socket file
// exists a moment before it listens. It reads its queues before it listens, so its first
// answer is the one it keeps: one that lacks a queue fails at once.
void CupsServer::WaitUntilAnswering(const std::vector<CupsQueue>& queues) {
  const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
  for (;;) {
    std::string whyNot;
    if (const std::optional<SpoolerAnswer> answer = Ask(socket_, whyNot)) {
      const std::string missing = Missing(queues, *answer);
      if (missing.empty()) return;
      throw std::runtime_error("cupsd on " + socket_ + " answered without " + missing +
                               "; its error log: " + ErrorLog());
    }
    if (!daemon_->Running()) throw std::runtime_error("cupsd ended without answering; its error log: " + ErrorLog());
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("cupsd did not answer on " + socket_ + " in " + std::to_string(kStartDeadline.count()) +
                               " s (" + whyNot + "); its error log: " + ErrorLog());
    std::this_thread::sleep_for(kStartPoll);
  }
}

std::string CupsServer::ErrorLog() const {
  const std::string file = folder_.File("log/error_log");
  return util::FileExists(file) ? util::ReadTextFile(file) : "(none)";
}

CupsServer::~CupsServer() {
  cupsSetServer(nullptr);
  daemon_.reset();
}

std::vector<CupsJob> CupsServer::Jobs(const std::string& queue) const {
  const Connection http = Connect(socket_);
  if (!http) return {};
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(http.get(), &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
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
