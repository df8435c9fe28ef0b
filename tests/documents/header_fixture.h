#pragma once
// A company with the coded lists, payment modes, clients and counters that the header of a
// client document needs, and the documents window driven as the operator does.
#include "data/numbering.h"
#include "data/schema.h"
#include "documents/QV_facges.h"
#include "documents/facges_header_rules.h"
#include "master/cltges_records.h"
#include "platform/ui/dateedit.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kv::test::header {

using documents::QV_facges;

inline QString this_year() { return QString::number(QDate::currentDate().year()); }

// The other threads of this process, by name (empty when only the caller is left).
inline QStringList other_threads() {
    QStringList names;
    const QString self = QString::number(::gettid());
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (id == self) continue;
        QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly)) names << id + QLatin1Char(' ') + QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

// Every thread of a process with its stack, to stderr (gdb, when the machine has it; two
// minutes at most).
inline void print_stacks(pid_t pid) {
    const std::string p = std::to_string(pid);
    std::fflush(nullptr);
    const pid_t gdb = ::fork();
    if (gdb == 0) {
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::execlp("timeout", "timeout", "120", "gdb", "-p", p.c_str(), "-batch", "-ex", "thread apply all bt",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (gdb > 0) {
        int status = 0;
        ::waitpid(gdb, &status, 0);
    }
}

// Runs `work` in a copy of this process that then stops the way a killed program does: no
// window ends, nothing is closed, and the process is gone when this returns. True when the
// work ran to its end without a test failure (the copy's failures are printed by the copy).
//
// Only the calling thread goes on in a copy, with every lock as it was at the copy: a lock
// another thread held then stays held there for ever. So the copy is made only once this
// thread is the last one: the pool that paints and scales images is emptied, and its threads
// are waited for until they are gone, for a thread the pool no longer counts may still be
// ending (freeing its thread data under the locks that takes). The threads the copy starts run
// without glib's event loop: its own pool threads were seen waiting for ever on glib's slice
// allocator as they made their glib main context. This process starts no thread between its
// wait and the copy, so it keeps glib's loop for its later threads, as the program does.
inline bool in_a_program_that_stops(const std::function<void()>& work) {
    QThreadPool::globalInstance()->waitForDone();
    QElapsedTimer alone;
    alone.start();
    QStringList others = other_threads();
    for (; !others.isEmpty() && alone.elapsed() < 60000; others = other_threads())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!others.isEmpty()) {
        ADD_FAILURE() << "other threads still run, no copy made: " << others.join(QStringLiteral(", ")).toStdString();
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        qputenv("QT_NO_THREADED_GLIB", "1");  // read by each thread as it starts
        work();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 180000) {  // a generous deadline on a busy machine
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the copy of the program did not end; its stacks follow";
    print_stacks(child);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

class HeaderFixture : public ::testing::Test {
protected:
    explicit HeaderFixture(const QString& company = QStringLiteral("QX"),
                           const QString& name = QStringLiteral("SOCIETE TEST"))
        : inst(company, name) {
        inst.signIn();
        auto& g = gv();
        g.droit_zone = QStringLiteral("N");
        g.zone_profil = QStringLiteral("X");
        g.droit_dep = QStringLiteral("O");
        g.droit_supp_doc = QStringLiteral("O");
        db = inst.open(QStringLiteral("mondrel.mdb"));
        db.execute(QStringLiteral("insert into strparrgt (cde_rglt, lib_rglt, a, B, c) values "
                                  "('01', 'CHEQUE COMPTANT', 0, 0, 0)"));
        db.execute(QStringLiteral("insert into strparrgt (cde_rglt, lib_rglt, a, B, c) values "
                                  "('03', 'TRAITE 30 J FIN DE MOIS', 1, 1, 0)"));
        for (const auto& [list, code, label] :
             std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"Z", "KOD", "ZONE KOD"}, {"Z", "PEV", "ZONE PEV"}, {"D", "001", "PRINCIPAL"},
                 {"D", "101", "DEPOT PARC"}, {"D", "102", "DEPOT CHU"}, {"D", "999", "DEPOT 999"},
                 {"R", "000", "AUCUN"}, {"R", "012", "DUPONT"}, {"H", "000", "AUCUN"},
                 {"E", "FP", "FEDERAL"}, {"E", "NOS", "NOS SOINS"}})
            param(list, code, label);
        client("000001", "CLINIQUE DU PARC", "KOD", "101",
               {{"clt_rgt", "03"}, {"clt_rep", "012"}, {"clt_nic", "FR0001"}, {"clt_exp", "I"},
                {"clt_l1", "1 RUE DU PARC"}, {"clt_l5", "LYON"}, {"clt_memo", "livrer le matin"}});
        client("000002", "HOPITAL NORD", "PEV", "102",
               {{"clt_l5", "NICE"}, {"clt_exp", "M"}});
        client("000003", "CENTRE SANS FACTURE", "KOD", "000", {{"clt_fac", "N"}});
        for (const QString& kind : data::numbered_kinds()) counter(kind, this_year());
    }
    ~HeaderFixture() override {
        if (w) delete w.data();
    }

    void param(const char* list, const char* code, const char* label) {
        db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                   {QString::fromLatin1(list), QString::fromLatin1(code), QString::fromLatin1(label)});
    }
    void client(const QString& code, const QString& name, const QString& zone,
                const QString& depot, const master::ClientRow& extra = {}) {
        master::ClientRow row{{"clt_cod", code},  {"clt_nom", name}, {"clt_zone", zone},
                              {"clt_dep", depot}, {"clt_rgt", "01"}, {"clt_fam", "000"},
                              {"clt_rep", "000"}, {"clt_exp", "N"},  {"clt_fac", "O"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) row.insert(it.key(), it.value());
        master::add_client(db, row);
    }
    // The product database of a zone, which a zone-restricted user's window opens.
    void zoneDatabase(const QString& zone) {
        data::create_database(dataPath(QStringLiteral("produit_%1.mdb").arg(zone)),
                              *data::registry().database(QStringLiteral("produit_zone.mdb")))
            .close();
    }
    QString dataPath(const QString& file) const { return QDir(inst.data()).filePath(file); }
    // The counter row of a kind and year, at a starting value.
    void counter(const QString& kind, const QString& year, const QString& zone = QString(),
                 const QString& start = QString()) {
        const QString path = dataPath(data::numbering_file(kind, zone));
        if (!QFileInfo::exists(path)) {
            data::create_database(path, *data::registry().database(
                                            QStringLiteral("numerotation_%1_zone.mdb").arg(kind.toLower())))
                .close();
        }
        data::add_counter_row(path, kind, year);
        if (!start.isEmpty()) {
            db::Database n = db::Database::open(path);
            n.execute(QStringLiteral("update strnumero set doc_num = ? where doc_typ = ? and doc_aa = ?"),
                      {start, kind, year});
        }
    }
    QString counterValue(const QString& kind, const QString& year, const QString& zone = QString()) {
        db::Database n = db::Database::open(dataPath(data::numbering_file(kind, zone)));
        return n.scalar(QStringLiteral("select doc_num from strnumero where doc_typ = ? and doc_aa = ?"),
                        {kind, year})
            .toString();
    }
    static QString fileOf(const QString& kind) { return documents::doc_kind(kind)->file; }
    db::Database kindDb(const QString& kind) { return inst.open(fileOf(kind)); }
    int headers(const QString& kind) {
        return kindDb(kind).scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT'")).toInt();
    }
    QVariant headerField(const QString& kind, const QString& number, const QString& field) {
        return kindDb(kind).scalar(
            QStringLiteral("select %1 from strface where fac_no = ? and fac_lg = 'ENT'").arg(field), {number});
    }

    QV_facges* open(const QString& kind) {
        gv().typ_doc = kind;
        w = new QV_facges;
        w->show();
        settle();
        return w.data();
    }
    // A new document with its client typed in the code box.
    void startDocument(const QString& clientCode) {
        click(w, QStringLiteral("cmdajout2"));
        settle();
        type_into(w, QStringLiteral("txtcde"), clientCode);
    }
    void chooseExitDepot(const QString& code) {
        auto* combo = find<QComboBox>(w, QStringLiteral("Combo7"));
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i).startsWith(code)) combo->setCurrentIndex(i);
        }
        focus_on(combo);
        leave_focus(combo);
    }
    void toLines() {
        click(w, QStringLiteral("Option100_1"));
        settle();
    }
    QString text(const char* box) { return find<QLineEdit>(w, QString::fromLatin1(box))->text(); }

    Installation inst;
    db::Database db;
    QPointer<QV_facges> w;
};

}  // namespace kv::test::header
