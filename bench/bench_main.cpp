// The measurements of the engine on a company of a distributor's size: each figure of the
// program beside the same work done alone through Qt Sql on the same file, so that the ratio
// shows. Run by scripts/bench (never by the tests).

#include "bench/bench_sizes.h"
#include "bench/bench_support.h"
#include "bench/generate.h"
#include "master/QV_artges.h"
#include "master/QV_cltges.h"
#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "products/QV_proges.h"
#include "shell/QV_variable.h"
#include "shell/company.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace kv::bench {
void bench_lines(const data::InstallationPaths& paths);  // bench_lines.cpp
void bench_documents(const data::InstallationPaths& paths);  // bench_documents.cpp
void bench_numbering(const data::InstallationPaths& paths);  // bench_numbering.cpp
void bench_accounting(const data::InstallationPaths& paths);  // bench_accounting.cpp
void bench_validation(const data::InstallationPaths& paths);  // bench_validation.cpp
void bench_deliveries(const data::InstallationPaths& paths);  // bench_deliveries.cpp
// bench_editions.cpp (companies of their own, at two sizes of the sales history)
void bench_editions(const std::function<void(const data::InstallationPaths&)>& signIn);
void bench_client_window(const data::InstallationPaths& paths, int size, SizedFigures& figures);  // bench_clients.cpp
void bench_postal(const data::InstallationPaths& paths);  // bench_postal.cpp
void bench_statistics(const data::InstallationPaths& paths);  // bench_statistics.cpp
void bench_confirmations(const data::InstallationPaths& paths);  // bench_confirmations.cpp
void bench_documents_again(const data::InstallationPaths& paths);  // bench_documents.cpp
void bench_scale(const data::InstallationPaths& paths);  // bench_scale.cpp
void bench_trace(const data::InstallationPaths& paths);  // bench_trace.cpp
void bench_selection(const data::InstallationPaths& paths);  // bench_selection.cpp
void bench_followup(const data::InstallationPaths& paths);  // bench_followup.cpp
void bench_migration();  // bench_migration.cpp (a company of its own)
void bench_integration(const data::InstallationPaths& paths);  // bench_integration.cpp
void bench_tools(const data::InstallationPaths& paths);  // bench_tools.cpp
void bench_reservation(const data::InstallationPaths& paths);  // bench_reservation.cpp
void bench_statements(const data::InstallationPaths& paths);  // bench_statements.cpp
void bench_inventory(const data::InstallationPaths& paths);  // bench_inventory.cpp
void bench_desk_runs(const data::InstallationPaths& paths);  // bench_desk_runs.cpp (companies of their own)
// bench_scale2.cpp (companies of their own, at two sizes, each signed in as the bench's)
void bench_scale2(const std::function<void(const data::InstallationPaths&)>& signIn);
bool bench_file_tools();  // bench_file_tools.cpp (companies of their own); false when a figure fails
bool bench_integration_files();  // bench_integration_files.cpp (companies of their own); false when a figure fails
bool bench_transfer_writes(const data::InstallationPaths& paths);  // bench_accounting.cpp; false when over its limit
}  // namespace kv::bench

namespace {

// The ratios the windows' figures are judged by: each opening or search beside the reads of the
// rows it shows first, through Qt Sql alone (each its former limit in milliseconds over its
// baseline measured on the shared machine).
constexpr double kFirstRecordRatio = 10;
constexpr double kUnitWindowRatio = 100;
constexpr double kUnitSearchRatio = 40;
constexpr double kUnitListRatio = 60;
constexpr double kCardRatio = 80;

// Every message is answered at once (Ok, or No to a question) and printed.
class Answering : public kv::ui::MessageSeam {
public:
    kv::ui::Answer show(const kv::ui::Message& m) override {
        std::printf("  (message : %s)\n", qPrintable(m.text));
        return m.buttons == kv::ui::Buttons::YesNo ? kv::ui::Answer::No : kv::ui::Answer::Ok;
    }
};




// The connection the baselines use: Qt Sql alone on the same file.
QSqlDatabase plain(const QString& path) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_plain"));
    d.setDatabaseName(path);
    d.open();
    return d;
}


void sign_in(const kv::data::InstallationPaths& paths) {
    kv::GlobalContext& g = kv::gv();
    g = kv::GlobalContext{};
    g.chemin_app = paths.program;
    g.chemin_data = paths.data;
    g.chemin_user = paths.users + QStringLiteral("admin/");
    g.racine_user = paths.users;
    QString problem;
    if (!kv::shell::read_company_settings(&problem)) std::printf("réglages : %s\n", qPrintable(problem));
    g.user_abr = QStringLiteral("ADM");
    g.user_profil = QStringLiteral("ADMIN");
    for (QString* right : {&g.droit_zone, &g.droit_fab, &g.droit_supp, &g.droit_lot, &g.droit_supp_doc, &g.droit_dep})
        *right = QStringLiteral("O");
    g.aig_suivi = QStringLiteral("N");
}

template <typename T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c) std::printf("  (contrôle %s introuvable)\n", name);
    return c;
}

// A window closed and deleted, its close events processed.
template <typename W>
void close_window(QPointer<W>& w) {
    if (!w) return;
    w->close();
    QApplication::processEvents();
    delete w.data();
}

// A window's opening beside the reads it needs: each opening timed after the one before is
// closed, the best of three of each side taken in turn; the last window opened stays open.
template <typename W>
std::function<kv::bench::InTurn()> opening(QPointer<W>& w, const std::function<void()>& reads) {
    return [&w, reads] {
        kv::bench::InTurn m;
        for (int turn = 0; turn < 3; ++turn) {
            close_window(w);
            m.value = std::min(m.value, kv::bench::elapsed_shown_ms([&] {
                w = new W;
                w->show();
            }));
            m.baseline = std::min(m.baseline, kv::bench::elapsed_shown_ms(reads));
        }
        return m;
    };
}

// Qt's one-time start-up (fonts, style, the first backing store), which the program's sign-in
// window pays before any other opens: a window of the same controls opened and closed before
// any window is timed. Its opening is printed, not judged: it is Qt's, not a window's.
void first_window() {
    QGroupBox* box = nullptr;
    QWidget* form = nullptr;
    const double ms = kv::bench::elapsed_shown_ms([&] {
        form = new QWidget;
        auto* layout = new QVBoxLayout(form);
        box = new QGroupBox(QStringLiteral("Identification"), form);
        auto* inside = new QVBoxLayout(box);
        inside->addWidget(new QLabel(QStringLiteral("Utilisateur"), box));
        inside->addWidget(new QLineEdit(box));
        inside->addWidget(new QRadioButton(QStringLiteral("Société"), box));
        inside->addWidget(new QPushButton(QStringLiteral("Valider"), box));
        layout->addWidget(box);
        layout->addWidget(new kv::ui::DataGrid(form));
        form->show();
    });
    form->close();
    QApplication::processEvents();
    delete form;
    std::printf("%-46s %9.2f ms   (démarrage de Qt, information)\n", "Première fenêtre du processus", ms);
}

// The highest peak of a group of figures, its test data included.
long& highest_group_peak() {
    static long peak = 0;
    return peak;
}

// The group's own peak and the process's so far, after each group, so that the group that
// raises either shows.
void print_peak(const char* group) {
    // The resident memory now, split between the heap and the mapped files (libraries, fonts).
    QString now;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("RssAnon:") || line.startsWith("RssFile:"))
                now += QStringLiteral(" ; ") + QString::fromLatin1(line.simplified());
    }
    const long process = kv::bench::process_peak_mb();
    const long own = kv::bench::take_group_peak();
    highest_group_peak() = std::max(highest_group_peak(), own);
    std::printf("  (mémoire maximale de %s : %ld Mo ; du processus jusqu'ici : %ld Mo%s)\n", group, own, process,
                qPrintable(now));
}

// A group run alone when its variable is 1, the message seam let go after it: the bench's exit
// status, or with alone_held the group's own (whether every figure held). Nothing when the
// variable is not set.
std::optional<int> alone(const char* variable, const std::function<void()>& group) {
    if (qEnvironmentVariableIntValue(variable) != 1) return std::nullopt;
    group();
    kv::ui::set_message_seam(nullptr);
    return kv::bench::bench_exit_code();
}
std::optional<int> alone_held(const char* variable, const std::function<bool()>& group) {
    if (qEnvironmentVariableIntValue(variable) != 1) return std::nullopt;
    const bool held = group();
    kv::ui::set_message_seam(nullptr);
    return held ? 0 : 1;
}

// A group of figures run in turn by the whole bench.
struct Group {
    const char* name;
    std::function<void()> run;
};

// KV_BENCH_GROUP: the groups to run, by name, separated by commas ("validation,numbering");
// the figures before the groups (the recordset, the unit window, the cards, the lines and the
// documents) are then left out. Every group when it is not set.
bool group_filter_set() { return !qEnvironmentVariableIsEmpty("KV_BENCH_GROUP"); }
bool wanted_group(const char* name) {
    if (!group_filter_set()) return true;
    const QStringList names = qEnvironmentVariable("KV_BENCH_GROUP").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& n : names)
        if (n.trimmed() == QLatin1String(name)) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KORVALIS_NO_SPREADSHEET", "1");
    QApplication app(argc, argv);
    Answering answering;
    kv::ui::set_message_seam(&answering);

    // KV_BENCH_FILETOOLS=1: the file tools at 20,000 and 200,000 lines alone, on companies of
    // their own; the exit status says whether every figure held.
    if (const auto status = alone_held("KV_BENCH_FILETOOLS", [&] { return kv::bench::bench_file_tools(); }))
        return *status;
    // KV_BENCH_INTEGRATION=1: the integration kinds that read a file, at 20,000 and 200,000
    // lines, alone, on companies of their own; the exit status says whether every figure held.
    if (const auto status = alone_held("KV_BENCH_INTEGRATION", [&] { return kv::bench::bench_integration_files(); }))
        return *status;

    QTemporaryDir dir;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.path() + QStringLiteral("/korvalis");
    QElapsedTimer total;
    total.start();
    const kv::bench::CompanySize size;
    std::printf("Société générée : %d articles, %d clients, %d fournisseurs, %d unités en %d lots, %d dépôts\n",
                size.articles, size.clients, size.suppliers, size.units, size.lots, size.depots);
    const kv::data::InstallationPaths paths = kv::bench::generate_company(folder, size);
    std::printf("  générée en %.1f s dans %s (mémoire maximale %ld Mo)\n\n", total.elapsed() / 1000.0,
                qPrintable(folder), kv::bench::process_peak_mb());
    const QString mondrel = paths.data + QStringLiteral("mondrel.mdb");
    const QSqlDatabase base = plain(mondrel);
    sign_in(paths);
    first_window();
    // KV_BENCH_TRANSFER=1: the accounting transfer of 5,000 invoices beside the same reads and
    // writes alone; the exit status says whether it held.
    if (const auto status = alone_held("KV_BENCH_TRANSFER", [&] { return kv::bench::bench_transfer_writes(paths); }))
        return *status;
    // KV_BENCH_TAKEOVER=1: the bench company's catalogue and stock takeover alone.
    if (const auto status = alone("KV_BENCH_TAKEOVER", [&] { kv::bench::bench_integration(paths); })) return *status;
    // KV_BENCH_TRACE=1: the purchase catalogue's discount recomputation alone.
    if (const auto status = alone("KV_BENCH_TRACE", [&] { kv::bench::bench_trace(paths); })) return *status;
    // KV_BENCH_DELIVERIES=1: the supplier deliveries alone (a delivery of 1,000 units, a file of 5,000 lines).
    if (const auto status = alone("KV_BENCH_DELIVERIES", [&] { kv::bench::bench_deliveries(paths); })) return *status;
    // KV_BENCH_RESERVATION=1: the equipment reservations alone.
    if (const auto status = alone("KV_BENCH_RESERVATION", [&] { kv::bench::bench_reservation(paths); })) return *status;
    // KV_BENCH_DOCUMENTS=1: the documents window's figures at the bench size alone.
    if (const auto status = alone("KV_BENCH_DOCUMENTS", [&] {
            kv::bench::bench_documents(paths);
            print_peak("documents");
        }))
        return *status;
    // KV_BENCH_MIGRATION=1: the zone product move alone.
    if (const auto status = alone("KV_BENCH_MIGRATION", [&] {
            kv::bench::bench_migration();
            print_peak("migration");
        }))
        return *status;
    // KV_BENCH_TOOLS=1: the maintenance tools alone (tool 00 at both sizes).
    if (const auto status = alone("KV_BENCH_TOOLS", [&] {
            kv::bench::bench_tools(paths);
            print_peak("tools");
        }))
        return *status;
    // KV_BENCH_SCALE2=1: the selection, traceability, accounting transfer and statements figures
    // on spread companies at 1x and 16x alone.
    if (const auto status = alone("KV_BENCH_SCALE2", [&] {
            kv::bench::bench_scale2(sign_in);
            print_peak("scale2");
        }))
        return *status;
    // KV_BENCH_CLIENTS=1: the client window's openings alone, on the bench company.
    if (const auto status = alone("KV_BENCH_CLIENTS", [&] {
            kv::bench::SizedFigures figures;
            for (int size = 0; size < 2; ++size) kv::bench::bench_client_window(paths, size, figures);
            figures.print("Fenêtre des clients, deux séries d'ouvertures sur la société du banc");
        }))
        return *status;
    // KV_BENCH_EDITIONS=1: the invoices printed to a PDF file alone, at both sizes.
    if (const auto status = alone("KV_BENCH_EDITIONS", [&] {
            kv::bench::bench_editions(sign_in);
            print_peak("editions");
        }))
        return *status;
    // KV_BENCH_INVENTORY=1: the stock reports' figures alone.
    if (const auto status = alone("KV_BENCH_INVENTORY", [&] { kv::bench::bench_inventory(paths); })) return *status;

    if (!group_filter_set()) {
    // The recordset over every unit, beside the same query stepped through Qt Sql.
    const QString all = QStringLiteral("select * from strproduit order by pro_ann, imm_art");
    {
        kv::db::Database d = kv::db::Database::open(mondrel);
        kv::bench::ratio_figure("Jeu d'enregistrements : premier enregistrement", kFirstRecordRatio,
                                kv::bench::in_turn(
                                    3, nullptr,
                                    [&] {
                                        kv::db::Recordset rs = d.openRecordset(all);
                                        rs.value(QStringLiteral("imm_art"));
                                    },
                                    [&] { kv::bench::plain_rows(base, all, {}, 1); }));
        int walked = 0;
        double walkRatio = 0;
        kv::bench::ratio_figure("Jeu d'enregistrements : parcours complet", 2, [&] {
            const kv::bench::InTurn walk = kv::bench::best_in_turn(
                3, nullptr,
                [&] {
                    kv::db::Recordset rs = d.openRecordset(all);
                    const int columns = rs.fieldNames().size();
                    walked = 0;
                    for (; !rs.eof(); rs.moveNext(), ++walked)
                        for (int c = 0; c < columns; ++c) rs.value(c);
                },
                [&] { kv::bench::plain_rows(base, all, {}, -1); });
            walkRatio = walk.value / walk.baseline;
            return walk;
        });
        std::printf("  (%d enregistrements parcourus, %.2f fois le temps de Qt Sql, limite 2)\n", walked, walkRatio);
    }

    // The unit window: open, search by number, list of all units. Each opening is timed after
    // the one before is closed, the best of three beside the reads of its first rows.
    {
        QPointer<kv::products::QV_proges> w;
        const auto openBase = [&] {
            for (const char* sql : {"select * from strarticle", "select * from strproduit order by pro_ann, imm_art",
                                    "select * from strfournis", "select * from strclient"})
                kv::bench::plain_rows(base, QString::fromLatin1(sql), {}, 1);
        };
        kv::bench::ratio_figure("Fenêtre des unités : ouverture", kUnitWindowRatio, opening(w, openBase));

        QLineEdit* number = child<QLineEdit>(w, "txtrecimm");
        QPushButton* list = child<QPushButton>(w, "Cmdimm");
        QString wanted;
        if (number) {
            int k = 0;
            const int repeat = qEnvironmentVariableIntValue("KV_BENCH_REPEAT");
            kv::bench::ratio_figure("Fenêtre des unités : recherche par numéro", kUnitSearchRatio, [&] {
                kv::bench::InTurn m;
                for (int turn = 0; turn < (repeat > 0 ? repeat : 5); ++turn) {
                    m.value = std::min(m.value, kv::bench::elapsed_shown_ms([&] {
                        wanted = kv::bench::unit_number(size.units * 3 / 4 + 7 * k++);
                        number->setText(wanted);
                        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                        QApplication::sendEvent(number, &out);
                    }));
                    m.baseline = std::min(m.baseline, kv::bench::elapsed_shown_ms([&] {
                        kv::bench::plain_rows(base, QStringLiteral("select * from strproduit where pro_ann = ? and imm_art >= ? "
                                                                   "order by pro_ann, imm_art limit 1"),
                                              {QStringLiteral("20"), wanted}, 1);
                    }));
                }
                return m;
            });
        }
        QLabel* shown = w->findChild<QLabel*>(QStringLiteral("Lblimm"));
        if (shown) std::printf("  (fiche affichée : %s, cherché %s)\n", qPrintable(shown->text()), qPrintable(wanted));

        // The list shown once per measurement: a second click finds it already shown.
        if (list)
            kv::bench::ratio_figure("Fenêtre des unités : liste de toutes les unités", kUnitListRatio, [&] {
                kv::bench::InTurn m;
                m.value = kv::bench::elapsed_shown_ms([&] { list->click(); });
                for (int turn = 0; turn < 3; ++turn)
                    m.baseline = std::min(m.baseline,
                                          kv::bench::elapsed_shown_ms([&] { kv::bench::plain_rows(base, all, {}, 60); }));
                return m;
            });
        for (auto* g : w->findChildren<kv::ui::DataGrid*>())
            if (g->isVisible()) std::printf("  (grille %s : %d lignes)\n", qPrintable(g->objectName()), g->rowCountShown());
        close_window(w);
    }

    // The article and client cards, each opening timed after the one before is closed.
    {
        QPointer<kv::master::QV_artges> a;
        kv::bench::ratio_figure("Fiche article : ouverture", kCardRatio, opening(a, [&] {
                                    kv::bench::plain_rows(base, QStringLiteral("select * from strarticle order by rowid"), {}, 60);
                                }));
        close_window(a);
        QPointer<kv::master::QV_cltges> c;
        kv::bench::ratio_figure("Fiche client : ouverture", kCardRatio, opening(c, [&] {
                                    kv::bench::plain_rows(base, QStringLiteral("select * from strclient order by clt_cod"), {}, 60);
                                }));
        close_window(c);
    }

    }

    // KV_BENCH_POSTAL=1: the postal sending alone.
    if (const auto status = alone("KV_BENCH_POSTAL", [&] { kv::bench::bench_postal(paths); })) return *status;
    // KV_BENCH_CONFIRMATIONS=1: the confirmation windows opened and 200 confirmations invoiced
    // alone, at two sizes of the history.
    if (const auto status = alone("KV_BENCH_CONFIRMATIONS", [&] { kv::bench::bench_confirmations(paths); })) return *status;
    // KV_BENCH_DESKRUNS=1: another desk's invoice saves during the long runs over the product
    // files alone, at both sizes.
    if (const auto status = alone("KV_BENCH_DESKRUNS", [&] { kv::bench::bench_desk_runs(paths); })) return *status;
    // KV_BENCH_STATISTICS=1: the statistics rebuild and first pages alone, at both sizes.
    if (const auto status = alone("KV_BENCH_STATISTICS", [&] { kv::bench::bench_statistics(paths); })) return *status;
    // KV_BENCH_SCALE=1: the documents and their growth alone (the other figures are left out).
    const bool scaleOnly = qEnvironmentVariableIntValue("KV_BENCH_SCALE") == 1;
    // KV_BENCH_STATEMENTS=1: the statements and commissions alone.
    if (const auto status = alone("KV_BENCH_STATEMENTS", [&] { kv::bench::bench_statements(paths); })) return *status;
    // The document lines: the available-units table and the commit of a tracked line.
    if (!scaleOnly && wanted_group("lines")) kv::bench::bench_lines(paths);
    // The client documents: the list, the searches and the opening of the documents window.
    if (wanted_group("documents")) kv::bench::bench_documents(paths);
    if (scaleOnly) {
        kv::bench::bench_scale(paths);
        std::printf("\nMémoire maximale du processus : %ld Mo\n", kv::bench::process_peak_mb());
        kv::ui::set_message_seam(nullptr);
        return kv::bench::bench_exit_code();
    }
    if (wanted_group("documents")) print_peak("documents");
    // The groups in their order, each named as KV_BENCH_GROUP names it; each group's own time
    // is printed after it, so that the one that weighs on the whole run shows.
    const std::vector<Group> groups = {
        {"followup", [&] { kv::bench::bench_followup(paths); }},  // open order lines of 25,000 orders
        {"reservation", [&] { kv::bench::bench_reservation(paths); }},  // 10,000 reservations, 50,000 interventions
        {"numbering", [&] { kv::bench::bench_numbering(paths); }},
        // a catalogue of 20,000 lines, a stock takeover of 10,000 units
        {"integration", [&] { kv::bench::bench_integration(paths); }},
        {"accounting", [&] { kv::bench::bench_accounting(paths); }},  // the accounting transfer of 5,000 invoices
        {"validation", [&] { kv::bench::bench_validation(paths); }},  // invoicing of a delivery note, a zone move
        {"deliveries", [&] { kv::bench::bench_deliveries(paths); }},  // a delivery of 1,000 units, a 5,000-row file
        // a product selection of 2,000 units, a work copy of 10,000
        {"selection", [&] { kv::bench::bench_selection(paths); }},
        {"migration", [&] { kv::bench::bench_migration(); }},  // the zone product move of 20,000 units
        // the inventory merge and recap, the purchase statistics
        {"inventory", [&] { kv::bench::bench_inventory(paths); }},
        // 100 invoices and one of 60 lines to PDF, with pictures, at 1x and 16x
        {"editions", [&] { kv::bench::bench_editions(sign_in); }},
        {"postal", [&] { kv::bench::bench_postal(paths); }},  // the postal batch file and 100 per-invoice files
        {"confirmations", [&] { kv::bench::bench_confirmations(paths); }},  // 200 placement confirmations invoiced
        {"trace", [&] { kv::bench::bench_trace(paths); }},  // the discount recomputation
        // selection, traceability, transfer, statements at 1x and 16x
        {"scale2", [&] { kv::bench::bench_scale2(sign_in); }},
        // after it: its 100,000 invoice lines are its own
        {"statistics", [&] { kv::bench::bench_statistics(paths); }},
        // tool 12 over 5,000 articles, tool 00 on its own 50,000 and 800,000 spread units
        {"tools", [&] { kv::bench::bench_tools(paths); }},
        // tool 20 and the LPP load on files of 20,000 and 200,000 lines
        {"file tools", [&] { kv::bench::bench_file_tools(); }},
        // the integration kinds on files of 20,000 and 200,000 lines
        {"integration files", [&] { kv::bench::bench_integration_files(); }},
        {"statements", [&] { kv::bench::bench_statements(paths); }},  // 20,000 invoices of a year, half archived
        // Last: the documents grown to sixteen times their number for the daily actions, from
        // the invoices of the documents figures (the statistics and statements put their own in
        // place).
        {"scale", [&] {
             kv::bench::bench_documents_again(paths);
             kv::bench::bench_scale(paths);
         }},
    };
    for (const Group& g : groups) {
        if (!wanted_group(g.name)) continue;
        QElapsedTimer own;
        own.start();
        g.run();
        print_peak(g.name);
        std::printf("  (durée de %s : %.1f s)\n", g.name, own.elapsed() / 1000.0);
        std::fflush(stdout);
    }

    std::printf("\n");
    // Each measured run holds its own peak to the limit on its line; a group's peak also counts
    // the companies, files and baselines the bench makes for it, and the process's the heap
    // every earlier group left behind: both are shown, not judged.
    std::printf("(mémoire maximale d'un groupe, ses données d'essai comprises : %ld Mo ; du processus, tous les "
                "groupes enchaînés : %ld Mo)\n",
                highest_group_peak(), kv::bench::process_peak_mb());
    std::printf("Durée totale : %.1f s\n", total.elapsed() / 1000.0);
    kv::ui::set_message_seam(nullptr);
    return kv::bench::bench_exit_code();
}
