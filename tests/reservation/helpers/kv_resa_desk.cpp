// A second workstation for the reservation tests: saves <count> new reservations one after the
// other, each numbered and written as the card's save does, and prints each number on its own
// line. It waits for the common start moment of run_side_by_side.
// Usage: kv_resa_desk <data folder> <droit_zone> <zone profile> <user abbreviation> <count>

#include "reservation/resa_store.h"
#include "tests/support/helper_start.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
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
