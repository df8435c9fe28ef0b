// A second workstation for the reservation tests: saves <count> new reservations one after the
// other, each numbered and written as the card's save does, and prints each number on its own
// line. It waits for the common start moment of run_side_by_side.
// Usage: kv_resa_desk <data folder> <droit_zone> <zone profile> <user abbreviation> <count>
// With "loans", the reception window's opening of an intervention at another desk of the same
// user: its work rows filled from that intervention, printed one a line
// ("mat_num|mat_acc|dat_acc|dat_verif"), read back after <wait file> appears (or at once).
// Usage: kv_resa_desk loans <data folder> <user folder> <reservation> <intervention> [<wait file>]
// With "delete", the list's deletion of a reservation at another desk; prints "ok" once done.
// Usage: kv_resa_desk delete <data folder> <reservation>

#include "reservation/resa_store.h"
#include "tests/support/helper_start.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

namespace {

int loans(const QStringList& args) {
    namespace r = kv::reservation;
    kv::db::set_busy_timeout(60000);
    try {
        const kv::db::Database resa =
            kv::db::Database::open(QDir(args.at(2)).absoluteFilePath(QStringLiteral("reservation.mdb")));
        const kv::db::Database work = r::open_loan_work(args.at(3));
        const kv::db::Recordset i = resa.openRecordset(
            QStringLiteral("select * from strintervention where int_resa_num = ? and int_resa_lig = ?"), {args.at(4), args.at(5)});
        if (i.eof()) return 3;
        r::fill_loan_work(work, i);
        std::printf("filled\n");
        std::fflush(stdout);
        if (args.size() > 6) {
            const QDeadlineTimer deadline(120000);
            while (!QFileInfo::exists(args.at(6)) && !deadline.hasExpired()) QThread::msleep(20);
        }
        for (kv::db::Recordset t = work.openRecordset(QStringLiteral("select * from strtri order by mat_num")); !t.eof();
             t.moveNext())
            std::printf("%s\n", QStringList{t.text("mat_num"), t.text("mat_acc"), t.text("dat_acc"), t.text("dat_verif")}
                                    .join(QLatin1Char('|'))
                                    .toUtf8()
                                    .constData());
    } catch (const kv::db::DbError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}

int deletion(const QStringList& args) {
    kv::db::set_busy_timeout(60000);
    try {
        const kv::db::Database resa =
            kv::db::Database::open(QDir(args.at(2)).absoluteFilePath(QStringLiteral("reservation.mdb")));
        std::printf("%s\n", kv::reservation::delete_reservation(resa, args.at(3)) ? "ok" : "gone");
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 6 && args.at(1) == QLatin1String("loans")) return loans(args);
    if (args.size() == 4 && args.at(1) == QLatin1String("delete")) return deletion(args);
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: kv_resa_desk <data folder> <droit_zone> <zone> <abbreviation> <count>\n");
        return 2;
    }
    namespace r = kv::reservation;
    kv::db::set_busy_timeout(60000);  // the tests run on a busy machine
    kv::test::wait_for_the_common_start();
    const QString data = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    try {
        kv::db::Database resa = kv::db::Database::open(data + QStringLiteral("reservation.mdb"));
        const kv::data::NumberRequest request =
            r::number_request(data, {args.at(2), args.at(3), args.at(4), QStringLiteral("SOCIETE TEST")});
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        for (int i = 0, n = args.at(5).toInt(); i < n; ++i) {
            r::ResaHeader h;
            h.num_clt = QStringLiteral("000041");
            h.nom_clt = QStringLiteral("CLINIQUE DU PARC");
            h.nom_emetteur = QStringLiteral("DR MARTIN");
            h.date = today;
            h.liv_date = today;
            const QString no = r::create_reservation(resa, request, h);
            r::add_material(resa, no, {QStringLiteral("REF"), QStringLiteral("LIB"), QStringLiteral("000001"),
                                       QStringLiteral("ORTHOMED"), true, QString()});
            std::printf("%s\n", no.toUtf8().constData());
        }
    } catch (const kv::db::DbError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
