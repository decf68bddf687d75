/*
 * Turns the arguments after the program name into one request and carries it out. ParseArguments
 * reads them with Qt's parser into a Request or a usage message. RunCommandLine answers help and
 * version at once, makes the device only for status, export and import, and stops when the device
 * clock reports a problem. Export and Import move the settings store through a registry-export
 * file or the standard streams, and each first passes on any problem the store reports. Usage
 * errors return kExitUsage with a hint to run --help; a command that runs and fails returns
 * kExitFailure.
 */
#include "app/CommandLine.h"

#include "app/StatusReport.h"
#include "core/RegFile.h"
#include "platform/common/WholeFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <ostream>
#include <utility>
#include <variant>

namespace quellor {

namespace {

// An import file larger than this is not a registry export of this program.
constexpr std::size_t kMaxImportBytes = 16 * 1024 * 1024;

// Printed whole for --help. Its option list matches the options ParseArguments registers, except
// -h, which is accepted but not listed.
const char* const kUsage =
    "Usage: quellor [OPTION]\n"
    "       quellor [reinit | KEY]\n"
    "An alarm clock. Without arguments Quellor opens its window; \"reinit\" sets up the\n"
    "scheduled starts of all alarms again; KEY (an alarm's key name) rings that alarm.\n"
    "\n"
    "  --status                 list the stored alarms with their next occurrences\n"
    "  --status --json          the same as JSON\n"
    "  --export-registry FILE   write Quellor's settings and alarms to FILE as a registry\n"
    "                           export (\"Windows Registry Editor Version 5.00\", UTF-16);\n"
    "                           - is standard output\n"
    "  --import-registry FILE   read settings and alarms from such a file, or from standard\n"
    "                           input for -; all or nothing\n"
    "  --help                   show this help\n"
    "  --version                show the version\n";

// Every usage message ends in the same hint, and the caller returns this result, so every parse
// message becomes exit code kExitUsage.
int UsageError(std::ostream& err, const std::string& message)
{
    err << "quellor: " << message << "\nTry 'quellor --help' for more information.\n";
    return kExitUsage;
}

// A message of the settings store for the user, such as that it was set up anew or is read-only.
void SayStoreProblem(IRegistry& registry, std::ostream& err)
{
    const std::string problem = registry.problem();
    if (!problem.empty())
        err << "quellor: " << problem << '\n';
}

int Export(IDevice& device, const std::string& file, std::ostream& out, std::ostream& err)
{
    SayStoreProblem(device.registry(), err);
    // The store's problem is only reported and does not stop the export; only an error from
    // ExportRegistryFile does, and then nothing is written to the file or to out.
    const std::variant<std::string, RegFileError> exported = ExportRegistryFile(device.registry());
    if (const auto* error = std::get_if<RegFileError>(&exported)) {
        err << "quellor: " << error->message << "; nothing was exported\n";
        return kExitFailure;
    }
    const std::string& bytes = std::get<std::string>(exported);
    // For "-" the bytes go to out unchanged, and success is the stream's state after the flush, so
    // a write or flush the stream rejects gives kExitFailure.
    if (file == "-") {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        return out ? kExitOk : kExitFailure;
    }
    std::string why;
    // WriteWholeFile fills why with the reason when it fails.
    if (!WriteWholeFile(file, bytes, why)) {
        err << "quellor: cannot write " << file << ": " << why << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

int Import(IDevice& device, const std::string& file, std::ostream& out, std::ostream& err)
{
    const std::string name = file == "-" ? std::string("standard input") : file;
    // The whole input is read before the store is touched and is capped at 16 MiB; a larger input
    // gets its own message, and any other failed read gets the reader's error text.
    const WholeFileRead read = ReadWholeFile(file, kMaxImportBytes);
    if (read.status == WholeFileRead::Status::TooLarge) {
        err << "quellor: " << name << " is too large to be a registry export of Quellor ("
            << read.error << "); nothing was imported\n";
        return kExitFailure;
    }
    if (read.status != WholeFileRead::Status::Read) {
        err << "quellor: cannot read " << name << ": " << read.error << '\n';
        return kExitFailure;
    }
    SayStoreProblem(device.registry(), err);
    // ImportRegistryFile gives an error or nothing. A line number above 0 is printed after the
    // name, as in "backup.reg:12: message".
    if (auto error = ImportRegistryFile(device.registry(), read.bytes)) {
        err << "quellor: " << name;
        if (error->line > 0)
            err << ':' << error->line;
        err << ": " << error->message << '\n';
        // The closing sentence is added only when the importer's message does not already say that
        // nothing was imported, so it never appears twice.
        if (error->message.find("nothing was imported") == std::string::npos)
            err << "Nothing was imported.\n";
        return kExitFailure;
    }
    out << "Imported " << name << ".\n";
    return kExitOk;
}

// What a command line asks for once it is read.
struct Request {
    // Status is the default, so an empty argument list or a lone --status asks for the status
    // report.
    enum class Command { Help, Version, Status, Export, Import } command = Command::Status;
    bool json = false;
    std::string file; // for Export and Import
};

// Reads the arguments into a request, or gives the message of a usage error.
std::variant<Request, std::string> ParseArguments(const std::vector<std::string>& args)
{
    // Arguments are bytes, and a file name need not be UTF-8. Latin-1 maps every byte to one
    // character and back, so the parser sees the option names and the names of files come out
    // as they were given.
    QStringList arguments{QStringLiteral("quellor")};
    // The parser takes the first entry as the program name, so the real arguments come after
    // "quellor".
    for (const std::string& a : args)
        arguments << QString::fromLatin1(a);
    // Turns parser text back into the original bytes, the reverse of fromLatin1 above.
    const auto bytes = [](const QString& text) { return text.toLatin1().toStdString(); };

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption status(QStringLiteral("status"));
    const QCommandLineOption json(QStringLiteral("json"));
    // Only the two registry options take a value, named FILE; the others are flags.
    const QCommandLineOption exportOption(QStringLiteral("export-registry"), QString(),
                                          QStringLiteral("FILE"));
    const QCommandLineOption importOption(QStringLiteral("import-registry"), QString(),
                                          QStringLiteral("FILE"));
    parser.addOptions({help, version, status, json, exportOption, importOption});
    // Tells whether an option name, given without dashes, belongs to an option that needs a file.
    const auto takesFile = [&](const QString& name) {
        return exportOption.names().contains(name) || importOption.names().contains(name);
    };

    if (!parser.parse(arguments)) {
        // An unknown option is named with one dash if its name is one character, as in '-x', and
        // with two otherwise, as in '--colour'.
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().first();
            return "unknown option '" + std::string(name.size() == 1 ? "-" : "--") + bytes(name) +
                   "'";
        }
        // Its other complaint is a file name missing after the last argument.
        if (takesFile(arguments.last().mid(2)))
            return "option '" + bytes(arguments.last()) + "' needs a file name";
        // For a last argument such as '--export-registry', the check above drops the two dashes,
        // matches the name and reports the missing file. Any other failure is passed on in the
        // parser's own words.
        return bytes(parser.errorText());
    }
    // --help and --version answer whatever else the line holds; the first of them counts.
    for (const QString& name : parser.optionNames()) {
        // Names are checked in the order the parser lists them, so with "--version --help" the
        // version is shown.
        if (help.names().contains(name))
            return Request{Request::Command::Help, false, {}};
        if (version.names().contains(name))
            return Request{Request::Command::Version, false, {}};
    }
    // Positional arguments are refused only after help and version have been checked, so "quellor
    // --help extra" still shows help.
    if (!parser.positionalArguments().isEmpty())
        return "unexpected argument '" + bytes(parser.positionalArguments().first()) + "'";

    Request request;
    request.json = parser.isSet(json);
    // Counts the commands asked for: --status adds 1, and each registry option with a file adds 1.
    int commands = parser.isSet(status) ? 1 : 0;
    // Both registry options are checked alike. If both hold a file, request keeps import, but the
    // count of 2 makes the line a usage error anyway.
    for (const auto& [option, command] : {std::pair{&exportOption, Request::Command::Export},
                                          std::pair{&importOption, Request::Command::Import}}) {
        const QStringList files = parser.values(*option);
        const std::string name = "--" + bytes(option->names().first());
        // values() gives one entry per occurrence, so a repeated option is refused instead of one
        // of its files being picked.
        if (files.size() > 1)
            return "option '" + name + "' is given twice";
        if (files.isEmpty())
            continue;
        // An empty value, as from "--export-registry=", is refused with the same message as a
        // missing one.
        if (files.first().isEmpty())
            return "option '" + name + "' needs a file name";
        request.command = command;
        request.file = bytes(files.first());
        ++commands;
    }
    // For example, "--status --import-registry a.reg" counts 2 and is refused.
    if (commands > 1)
        return std::string("give only one of --status, --export-registry and --import-registry");
    // --json without --status is refused, even though Status is the default command.
    if (request.json && !parser.isSet(status))
        return std::string("--json goes with --status");
    return request;
}

} // namespace

int RunCommandLine(const std::vector<std::string>& args,
                   const std::function<std::unique_ptr<IDevice>()>& makeDevice, std::ostream& out,
                   std::ostream& err)
{
    // Help and Version are answered before makeDevice is called, so they never touch the device.
    const std::variant<Request, std::string> parsed = ParseArguments(args);
    if (const auto* message = std::get_if<std::string>(&parsed))
        return UsageError(err, *message);
    const Request& request = std::get<Request>(parsed);
    switch (request.command) {
    case Request::Command::Help:
        out << kUsage;
        return kExitOk;
    case Request::Command::Version:
        // QUELLOR_VERSION is joined to the literals around it at compile time, so the macro must
        // expand to a string literal.
        out << "quellor " QUELLOR_VERSION "\n";
        return kExitOk;
    default:
        break;
    }

    // makeDevice is called once, and only for Status, Export and Import.
    std::unique_ptr<IDevice> device = makeDevice();
    // A clock that gives no time (a simulated one set to nonsense) is not guessed at.
    if (const std::string problem = device->clock().problem(); !problem.empty()) {
        err << "quellor: " << problem << '\n';
        return kExitFailure;
    }
    switch (request.command) {
    case Request::Command::Export:
        return Export(*device, request.file, out, err);
    case Request::Command::Import:
        return Import(*device, request.file, out, err);
    default:
        // Status is the only command left here; WriteStatus reports success as a bool.
        return WriteStatus(*device, request.json, out, err) ? kExitOk : kExitFailure;
    }
}

} // namespace quellor
