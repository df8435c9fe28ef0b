// A commercial zone without a number band of its own, added through the coded-list window to
// a company with a history: its users' documents share the company's files, so each numbered
// kind starts after every number those files and the company's counters already hold (the
// numbers the zones with a band keep to themselves aside), and the first document of each kind
// is numbered at the first try.
#include "confirmations/pose_store.h"
#include "purchasing/order_numbering.h"
#include "reference/QV_param.h"
#include "reservation/resa_store.h"
#include "tests/documents/header_fixture.h"

#include <QPointer>

namespace {

using namespace kv::test;
using namespace kv::test::header;
using kv::gv;

class NewZoneNumbering : public HeaderFixture {
protected:
    QString previousYear() const { return QString::number(QDate::currentDate().year() - 1); }
    // A document header of the company's history, as the documents window writes it.
    void held(const QString& file, const QString& table, const QString& year, const QString& number) {
        inst.open(file).execute(
            QStringLiteral("insert into %1 (fac_aa, fac_no, fac_lg, fac_clt) values (?, ?, 'ENT', '000001')").arg(table),
            {year, number});
    }
};

TEST_F(NewZoneNumbering, EachKindStartsAfterEveryNumberTheCompanyHolds) {
    const QString year = this_year();
    // The company's history: its counters have given these numbers, the last of the invoices
    // last year; the zones with a band (KOD, PEV) hold numbers of their own in the same files;
    // an archived transfer note holds the highest transfer number.
    counter("FAC", year, QString(), "004050");
    counter("FAC", previousYear(), QString(), "004100");
    held("vente.mdb", "strface", previousYear(), "004100");
    held("vente.mdb", "strface", year, "004050");
    held("vente.mdb", "strface", year, "110007");  // KOD's band
    held("vente.mdb", "strface", year, "210003");  // PEV's band
    counter("LIV", year, QString(), "002500");
    held("bonliv.mdb", "strface", year, "002500");
    held("bonliv.mdb", "strface", year, "110002");
    counter("DEV", year, QString(), "000700");
    held("devis.mdb", "strface", year, "000777");  // a number typed in by hand, past the counter
    counter("CDE", year, QString(), "001200");
    held("commande.mdb", "strface", year, "001200");
    counter("BTR", year, QString(), "000050");
    held("bontrs.mdb", "strface", year, "000050");
    held("histobtr.mdb", "strface", previousYear(), "000090");
    counter("FRS", year, QString(), "000300");
    held("cdefou.mdb", "strcdee", year, "000300");
    held("cdefou.mdb", "strcdee", year, "160004");  // KOD's band of orders
    counter("RES", year, QString(), "000400");

    // The administrator adds the zone "tst" in "les zones commerciales".
    ScriptedMessages msgs;
    gv().cod_appel = QStringLiteral("ZON");
    QPointer<kv::reference::QV_param> list = new kv::reference::QV_param;
    list->show();
    click(list, "CmdAjout");
    type_into(list, "Txtnum", "tst");
    type_into(list, "Txtlib", "ZONE TEST");
    click(list, "cmdValide");
    settle();
    // The administrator is told where the zone's files go, by their full path.
    EXPECT_EQ(msgs.texts(), QStringList{"creation des bases spécifiques à la zone : " +
                                        QDir::toNativeSeparators(dataPath("produit_TST.mdb"))});
    delete list.data();

    // A user of the zone, with a client of his zone.
    auto& g = gv();
    g.droit_zone = QStringLiteral("O");
    g.zone_profil = QStringLiteral("TST");
    g.user_abr = QStringLiteral("TST");
    client("000010", "CLINIQUE TEST", "TST", "101");

    // The client documents, through the documents window: two invoices (the second a credit
    // note would take the same counter), then each other kind.
    struct Case {
        const char* kind;
        QStringList numbers;
    };
    const Case cases[] = {{"FAC", {"004101", "004102"}}, {"LIV", {"002501"}}, {"DEV", {"000778"}},
                          {"CDE", {"001201"}},           {"BTR", {"000091"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (const QString& expected : c.numbers) {
            msgs.clear();
            open(QString::fromLatin1(c.kind));
            startDocument(QStringLiteral("10"));
            if (QString::fromLatin1(c.kind) == QLatin1String("BTR")) chooseExitDepot(QStringLiteral("001"));
            toLines();
            EXPECT_EQ(msgs.texts(), QStringList{}) << msgs.texts().join(" | ").toStdString();
            EXPECT_EQ(text("txtno"), expected);
            EXPECT_EQ(counterValue(QString::fromLatin1(c.kind), year, QStringLiteral("TST")), expected);
            delete w.data();
            settle();
        }
    }
    // The company's own counters are untouched.
    EXPECT_EQ(counterValue("FAC", year), "004050");

    // A supplier order, a placement confirmation (in the zone's own file, empty until now) and a
    // reservation, each through its window's write.
    const kv::db::Database cdefou = inst.open("cdefou.mdb");
    const kv::purchasing::OrderNumber order =
        kv::purchasing::add_numbered_order(cdefou, inst.data(), "O", "TST", year, {{"fac_aa", year}, {"fac_lg", "ENT"}});
    EXPECT_EQ(order.status, kv::purchasing::OrderNumber::Status::Given) << order.message.toStdString();
    EXPECT_EQ(order.number, "000301");

    kv::confirmations::PoseHeader pose;
    pose.clt = QStringLiteral("000010");
    pose.dat = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    kv::confirmations::create_header(inst.open("cdekstr_TST.mdb"), inst.data(), QStringLiteral("TST"), pose);
    EXPECT_EQ(pose.no, "000001");

    const kv::reservation::ResaScope scope{"O", "TST", "TST", "SOCIETE TEST"};
    const QString resa = kv::reservation::create_reservation(inst.open("reservation.mdb"),
                                                             kv::reservation::number_request(inst.data(), scope), {});
    EXPECT_EQ(resa.toInt(), 401);
}

}  // namespace
