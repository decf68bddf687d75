#include "app/CommandLine.h"

#include "app/StatusReport.h"
#include "core/RegFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace quellor {

namespace {

// An import file larger than this is not a registry export of this program.
constexpr std::streamoff kMaxImportBytes = 16 * 1024 * 1024;

const char* const kUsage =
    "Usage: quellor [OPTION]\n"
    "       quellor [reinit | KEY]\n"
    "An alarm clock. Without arguments Quellor opens its window; \"reinit\" sets up the\n"
    "scheduled starts of all alarms again; KEY (an alarm's key name) rings that alarm.\n"
    "\n"
    "  --status                 list the stored alarms with their next occurrences\n"
    "  --status --json          the same as JSON\n"
    "  --export-registry FILE   write Quellor's settings and alarms to FILE as a registry\n"
    "                           export (\"Windows Registry Editor Version 5.00\", UTF-16)\n"
    "  --import-registry FILE   read settings and alarms from such a file; all or nothing\n"
    "  --help                   show this help\n"
    "  --version                show the version\n";

int UsageError(std::ostream& err, const std::string& message)
{
    err << "quellor: " << message << "\nTry 'quellor --help' for more information.\n";
    return kExitUsage;
}

int Export(IDevice& device, const std::string& file, std::ostream& out, std::ostream& err)
{
    const std::string bytes = ExportRegistryFile(device.registry());
    if (file == "-") {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return out ? kExitOk : kExitFailure;
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) {
        err << "quellor: cannot write " << file << ": " << std::strerror(errno) << '\n';
        return kExitFailure;
    }
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) {
        err << "quellor: writing " << file << " failed: " << std::strerror(errno) << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

int Import(IDevice& device, const std::string& file, std::ostream& out, std::ostream& err)
{
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        err << "quellor: cannot read " << file << ": " << std::strerror(errno) << '\n';
        return kExitFailure;
    }
    f.seekg(0, std::ios::end);
    std::streamoff size = f.tellg();
    f.seekg(0, std::ios::beg);
    if (size < 0) {
        err << "quellor: cannot read " << file << ": it is not a regular file\n";
        return kExitFailure;
    }
    if (size > kMaxImportBytes) {
        err << "quellor: " << file << " is too large to be a registry export of Quellor (" << size
            << " bytes); nothing was imported\n";
        return kExitFailure;
    }
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) {
        err << "quellor: cannot read " << file << ": " << std::strerror(errno) << '\n';
        return kExitFailure;
    }
    if (auto error = ImportRegistryFile(device.registry(), bytes)) {
        err << "quellor: " << file;
        if (error->line > 0)
            err << ':' << error->line;
        err << ": " << error->message << '\n';
        if (error->message.find("nothing was imported") == std::string::npos)
            err << "Nothing was imported.\n";
        return kExitFailure;
    }
    out << "Imported " << file << ".\n";
    return kExitOk;
}

} // namespace

int RunCommandLine(const std::vector<std::string>& args,
                   const std::function<std::unique_ptr<IDevice>()>& makeDevice, std::ostream& out,
                   std::ostream& err)
{
    bool status = false, json = false;
    std::string exportFile, importFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return kExitOk;
        }
        if (a == "--version") {
            out << "quellor 0.1.0\n";
            return kExitOk;
        }
        if (a == "--status") {
            status = true;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--export-registry" || a == "--import-registry") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return UsageError(err, "option '" + a + "' needs a file name");
            std::string& target = a == "--export-registry" ? exportFile : importFile;
            if (!target.empty())
                return UsageError(err, "option '" + a + "' is given twice");
            target = args[++i];
        } else if (a.rfind("-", 0) == 0 && a != "-") {
            return UsageError(err, "unknown option '" + a + "'");
        } else {
            return UsageError(err, "unexpected argument '" + a + "'");
        }
    }

    const int commands = int(status) + int(!exportFile.empty()) + int(!importFile.empty());
    if (commands > 1)
        return UsageError(err,
                          "give only one of --status, --export-registry and --import-registry");
    if (json && !status)
        return UsageError(err, "--json goes with --status");

    std::unique_ptr<IDevice> device = makeDevice();
    if (!exportFile.empty())
        return Export(*device, exportFile, out, err);
    if (!importFile.empty())
        return Import(*device, importFile, out, err);
    return WriteStatus(*device, json, out, err) ? kExitOk : kExitFailure;
}

} // namespace quellor
