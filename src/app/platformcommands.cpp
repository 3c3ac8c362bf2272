#include "app/platformcommands.h"

#include <QCoreApplication>

#include <array>

namespace krn::cli {

std::span<const TSubCommand> PlatformSubCommands()
{
    static constexpr std::array<TSubCommand, 3> kCommands = {{
        {"panel", "load the configuration from a panel into a document, or save a document to it", RunPanel},
        {"report", "write the configuration report of a document to a PDF file", RunReport},
        {"simulate", "run a virtual KRN panel on a pseudo-terminal or a serial port", RunSimulate},
    }};
    return kCommands;
}

std::unique_ptr<QCoreApplication> NewApplicationIfNone()
{
    if (QCoreApplication::instance())
        return nullptr;
    // The application keeps a reference to its argument count and list: they outlive it.
    static int argc = 1;
    static char arg0[] = "krntools";
    static char* argv[] = {arg0, nullptr};
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    // The desktop tool's names: the user's data folder (the panel backups) is the same for both.
    QCoreApplication::setOrganizationName(QStringLiteral("Vesk"));
    QCoreApplication::setApplicationName(QStringLiteral("KRNTools"));
    return app;
}

} // namespace krn::cli
