// Korvalis: starts on an installation (its program folder), or creates one.
#include "app/demo.h"
#include "app/windows.h"
#include "data/installation.h"
#include "data/settings.h"
#include "platform/db/db.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/desktop.h"
#include "platform/secret/password.h"
#include "shell/QV_menu.h"
#include "shell/application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>
#include <memory>

namespace {
// The installation commands run without a display.
bool command_line_only(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--init") || a.startsWith("--demo") || a.startsWith("--hash") ||
            a == "--help" || a == "-h")
            return true;
    }
    return false;
}

bool making_demo(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--demo")) return true;
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    // Before any database is opened: a connection keeps the file layer it was opened with.
    kv::db::install_company_vfs();
    std::unique_ptr<QCoreApplication> application;
    if (making_demo(argc, argv)) {
        // The demo draws its letterhead pictures and writes through the windows' own paths: it
        // needs the widget machinery, but never a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
    } else if (command_line_only(argc, argv))
        application = std::make_unique<QCoreApplication>(argc, argv);
    // Every event passes through the crash net: no handler's exception ends the program.
    else application = std::make_unique<kv::Application>(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("Korvalis"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korvalis - logiciel de traçabilité"));
    parser.addHelpOption();
    const QCommandLineOption init(QStringLiteral("init"),
                                  QStringLiteral("Crée une installation vide dans DOSSIER."),
                                  QStringLiteral("DOSSIER"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Crée une installation de démonstration dans DOSSIER."),
                                  QStringLiteral("DOSSIER"));
    const QCommandLineOption folder(QStringLiteral("program-folder"),
                                    QStringLiteral("Démarre sur l'installation de DOSSIER."),
                                    QStringLiteral("DOSSIER"));
    const QCommandLineOption hash(QStringLiteral("hash"),
                                  QStringLiteral("Affiche l'empreinte d'un secret pour korvalis.ini."),
                                  QStringLiteral("TEXTE"));
    parser.addOptions({init, demo, folder, hash});
    parser.process(app);

    try {
        if (parser.isSet(hash)) {
            // One line per secret setting, ready for korvalis.ini: each hashes the text in the
            // form its check compares it (the access value upper-cased and trimmed).
            const auto lines = kv::data::setting_hash_lines(parser.value(hash));
            for (auto it = lines.cbegin(); it != lines.cend(); ++it)
                std::printf("%s=\"%s\"\n", qPrintable(it.key()), qPrintable(it.value()));
            return 0;
        }
        if (parser.isSet(init)) {
            const kv::data::InstallSecrets secrets;
            const auto paths = kv::data::create_installation(parser.value(init), kv::data::CompanyOptions{}, secrets);
            std::printf("Installation créée dans %s\nCompte : admin / %s\n", qPrintable(paths.program),
                        qPrintable(secrets.adminInitialPassword));
            return 0;
        }
        if (parser.isSet(demo)) {
            const QString target = parser.value(demo);
            const bool existed = QDir(target).exists();
            try {
                std::printf("%s", qPrintable(kv::app::create_demo(target)));
            } catch (...) {
                // A half-made demo would be started as if it were complete.
                if (!existed) QDir(target).removeRecursively();
                throw;
            }
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvalis: %s\n", e.what());
        return 1;
    }

    QString programFolder = parser.value(folder);
    if (programFolder.isEmpty()) programFolder = qEnvironmentVariable("KORVALIS_PROGRAM_FOLDER");
    if (programFolder.isEmpty()) programFolder = QCoreApplication::applicationDirPath();

    // French standard buttons and dialogs, Return on buttons, the icon theme.
    kv::ui::install_desktop_conventions(static_cast<QApplication&>(app));
    kv::app::register_windows();
    kv::spreadsheet::set_spreadsheet_enabled(
        kv::data::setting(programFolder, kv::data::key::SpreadsheetEnabled, true).toBool());
    kv::shell::QV_menu menu(QDir(programFolder).absolutePath());
    if (menu.ended()) return 1;
    QObject::connect(&menu, &kv::shell::QV_menu::programEnded, &app, &QCoreApplication::quit);
    menu.show();
    return app.exec();
}
