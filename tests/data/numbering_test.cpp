// Document numbers: the counters of the numbering databases, taken under their exclusive
// open, and the number bands of the commercial zones.
#include "tests/support/busy_timeout.h"
#include "tests/support/side_by_side.h"
#include "data/numbering.h"
#include "data/zone_bands.h"
#include "platform/db/db.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <gtest/gtest.h>

using namespace kv;
using data::NumberingError;
using data::NumberRequest;
using db::Database;

namespace {

using kv::test::BusyTimeout;

class Numbering : public ::testing::Test {
protected:
    // The counter rows of a file, replacing those of the installation.
    void counters(const QString& file, const QList<QStringList>& rows) {
        Database d = inst.open(file);
        d.execute("delete from strnumero");
        for (const QStringList& r : rows)
            d.execute("insert into strnumero (doc_typ, doc_aa, doc_num) values (?, ?, ?)",
                      {r.value(0), r.value(1), r.size() > 2 ? QVariant(r.value(2)) : QVariant()});
    }
    QString rows(const QString& file) const {
        Database d = inst.open(file);
        QStringList out;
        for (auto r = d.openRecordset("select * from strnumero order by rowid"); !r.eof(); r.moveNext())
            out << r.text("doc_typ") + "/" + r.text("doc_aa") + "/" + r.text("doc_num");
        return out.join(',');
    }
    NumberRequest request(const QString& kind, const QString& year, const QString& zone = QString()) const {
        NumberRequest r;
        r.dataFolder = inst.data();
        r.kind = kind;
        r.year = year;
        r.zone = zone;
        return r;
    }
    // The reason and text of a refusal (the test fails when a number is given).
    NumberingError refusal(const NumberRequest& r) const {
        try {
            const QString n = data::take_number(r);
            ADD_FAILURE() << "a number was given: " << n.toStdString();
        } catch (const NumberingError& e) {
            return e;
        }
        return NumberingError(NumberingError::Reason::Failed, 0, QString());
    }
    // Another exclusive open succeeds at once: nothing holds the counter.
    void expectReleased(const QString& file) const {
        BusyTimeout shortly(0);
        EXPECT_NO_THROW(Database::open(inst.data() + file, db::OpenMode::Exclusive).close()) << file.toStdString();
        EXPECT_FALSE(QFileInfo::exists(inst.data() + QString(file).replace(".mdb", ".ldb")));
    }
    void addZone(const QString& code) {
        inst.open("mondrel.mdb").execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', ?, ?)",
                                         {code, "ZONE " + code});
        for (const QString& kind : data::numbered_kinds()) {
            const QString k = kind.toLower();
            ASSERT_TRUE(QFile::copy(inst.users() + "admin/numerotation_" + k + "_zone.mdb",
                                    inst.data() + "numerotation_" + k + "_" + code + ".mdb"));
        }
    }

    test::Installation inst;
};

TEST_F(Numbering, NextNumberHasAtLeastSixDigits) {
    struct Case {
        QVariant stored;
        QString given;
    };
    const Case cases[] = {
        {"000041", "000042"},  {"41", "000042"},       {" 000041 ", "000042"}, {"999999", "1000000"},
        {"1000000", "1000001"}, {"0", "000001"},       {"", "000001"},         {QVariant(), "000001"},
        {"ABC", "000001"},     {"12A", "000001"},      {"-5", "000001"},       {"4.5", "000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        Database d = inst.open("numerotation_fac.mdb");
        d.execute("delete from strnumero");
        d.execute("insert into strnumero (doc_typ, doc_aa, doc_num) values ('FAC', '2026', ?)", {c.stored});
        d.close();
        EXPECT_EQ(data::take_number(request("FAC", "2026")), c.given);
        EXPECT_EQ(rows("numerotation_fac.mdb"), "FAC/2026/" + c.given);
    }
    // The next one goes on from the number written back.
    EXPECT_EQ(data::take_number(request("FAC", "2026")), "000002");
    expectReleased("numerotation_fac.mdb");
}

// Each kind and year has its own row, and the year's row records the number it gave; the
// number follows the highest any year's row of the kind has given, so that a number names one
// document whatever its year (a December document typed after January's first included).
TEST_F(Numbering, EveryNumberFollowsTheHighestOfEveryYearOfTheKind) {
    struct Case {
        const char* label;
        QList<QStringList> stored;
        const char* year;
        const char* given;
        const char* after;
    };
    const Case cases[] = {
        {"the year in hand is the highest", {{"LIV", "2025", "000480"}, {"LIV", "2026", "000497"}}, "2026", "000498",
         "LIV/2025/000480,LIV/2026/000498"},
        {"a new year's row at its start", {{"LIV", "2025", "000480"}, {"LIV", "2026", "000000"}}, "2026", "000481",
         "LIV/2025/000480,LIV/2026/000481"},
        {"December after January's first", {{"LIV", "2025", "000011"}, {"LIV", "2026", "000012"}}, "2025", "000013",
         "LIV/2025/000013,LIV/2026/000012"},
        {"a later year ahead of the one in hand", {{"LIV", "2026", "000007"}, {"LIV", "2027", "000020"}}, "2026",
         "000021", "LIV/2026/000021,LIV/2027/000020"},
        {"another kind of the file is not counted", {{"LIV", "2026", "000007"}, {"FAC", "2026", "000900"}}, "2026",
         "000008", "LIV/2026/000008,FAC/2026/000900"},
        {"a row without a year is not counted", {{"LIV", "2026", "000007"}, {"LIV", "", "000900"}}, "2026", "000008",
         "LIV/2026/000008,LIV//000900"},
        {"two rows of the year: the first records it", {{"LIV", "2026", "000010"}, {"LIV", "2026", "000500"}}, "2026",
         "000501", "LIV/2026/000501,LIV/2026/000500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        counters("numerotation_liv.mdb", c.stored);
        EXPECT_EQ(data::take_number(request("LIV", c.year)), c.given);
        EXPECT_EQ(rows("numerotation_liv.mdb"), c.after);
    }
    // In the writer's transaction alike, and then the other year goes on after it.
    counters("numerotation_liv.mdb", {{"LIV", "2025", "000011"}, {"LIV", "2026", "000012"}});
    Database bonliv = inst.open("bonliv.mdb");
    const auto header = [&](const QString& number) {
        bonliv.execute("insert into strface (fac_aa, fac_no, fac_lg) values ('2025', ?, 'ENT')", {number});
    };
    EXPECT_EQ(data::take_number_and_write(bonliv, request("LIV", "2025"), header), "000013");
    EXPECT_EQ(data::take_number(request("LIV", "2026")), "000014");
    EXPECT_EQ(rows("numerotation_liv.mdb"), "LIV/2025/000013,LIV/2026/000014");
    expectReleased("numerotation_liv.mdb");
}

// A zone file counts the numbers of its band only: a row set above the band does not carry
// the zone's numbers out of it, one inside it is followed whatever its year.
TEST_F(Numbering, AZoneFileFollowsTheHighestNumberOfItsBand) {
    addZone("KOD");
    counters("numerotation_fac_KOD.mdb",
             {{"FAC", "2025", "110040"}, {"FAC", "2026", "110000"}, {"FAC", "2024", "999999"}});
    EXPECT_EQ(data::take_number(request("FAC", "2026", "KOD")), "110041");
    EXPECT_EQ(data::take_number(request("FAC", "2025", "KOD")), "110042");
    EXPECT_EQ(rows("numerotation_fac_KOD.mdb"), "FAC/2025/110042,FAC/2026/110041,FAC/2024/999999");
}

// A number given back goes back only while it is the last of the kind: once another year's
// row has given a later one, it stays used, and the next number follows the later one.
TEST_F(Numbering, ANumberIsGivenBackOnlyWhileItIsTheLastOfTheKind) {
    counters("numerotation_fac.mdb", {{"FAC", "2026", "000011"}, {"FAC", "2027", "000000"}});
    Database vente = inst.open("vente.mdb");
    const auto givenBack = [&](const QString& number, QString* taken) {
        data::AttachedCounter january(vente, request("FAC", "2027"));
        return db::in_transaction(vente, [&] {
            if (taken) *taken = january.take();
            return january.give_back(number.isEmpty() ? *taken : number);
        });
    };
    QString first;
    EXPECT_TRUE(givenBack(QString(), &first));
    EXPECT_EQ(first, "000012");
    EXPECT_EQ(data::take_number(request("FAC", "2027")), "000012");
    EXPECT_EQ(data::take_number(request("FAC", "2026")), "000013");  // December, typed after
    EXPECT_FALSE(givenBack("000012", nullptr));
    EXPECT_EQ(rows("numerotation_fac.mdb"), "FAC/2026/000013,FAC/2027/000012");
    EXPECT_EQ(data::take_number(request("FAC", "2027")), "000014");
}

// A new year without its counter row is refused with the window's message; no row is made.
TEST_F(Numbering, AYearWithoutItsCounterIsRefused) {
    counters("numerotation_fac.mdb", {{"FAC", "2025", "000321"}});
    NumberingError e = refusal(request("FAC", "2026"));
    EXPECT_EQ(e.reason(), NumberingError::Reason::MissingCounter);
    EXPECT_EQ(e.text(), "la numérotation de ces documents : 'FAC' pour l'année '2026' n'est pas paramétrée");
    EXPECT_EQ(rows("numerotation_fac.mdb"), "FAC/2025/000321");
    expectReleased("numerotation_fac.mdb");

    // A date typed only up to the month: the year is four underscores.
    e = refusal(request("FAC", "____"));
    EXPECT_EQ(e.text(), "la numérotation de ces documents : 'FAC' pour l'année '____' n'est pas paramétrée");

    // Each window words its own refusal.
    NumberRequest r = request("CDP", "2026");
    r.missingCounterText = "la numérotation de confirmations de pose pour l'année '2026' n'est pas paramétrée";
    counters("numerotation_cdp.mdb", {});
    EXPECT_EQ(refusal(r).text(), r.missingCounterText);

    // Once the year's row is set up (at its start value), the year goes on from the year
    // before: numbers are checked across years, so 000001 would be taken already.
    EXPECT_TRUE(data::add_counter_row(inst.data() + "numerotation_fac.mdb", "FAC", "2026"));
    EXPECT_FALSE(data::add_counter_row(inst.data() + "numerotation_fac.mdb", "FAC", "2026"));
    EXPECT_EQ(data::take_number(request("FAC", "2026")), "000322");
    EXPECT_EQ(rows("numerotation_fac.mdb"), "FAC/2025/000321,FAC/2026/000322");
}

// Reservations keep one counter per file: the first row of the kind, whatever its year.
TEST_F(Numbering, ReservationsUseTheFirstRowWhateverTheYear) {
    counters("numerotation_res.mdb",
             {{"FAC", "2026", "000900"}, {"RES", "2019", "00000120"}, {"RES", "2026", "000005"}});
    NumberRequest r = request("RES", "2026");
    r.yearless = true;
    EXPECT_EQ(data::take_number(r), "000121");
    r.year = "1999";
    EXPECT_EQ(data::take_number(r), "000122");
    EXPECT_EQ(rows("numerotation_res.mdb"), "FAC/2026/000900,RES/2019/000122,RES/2026/000005");
    counters("numerotation_res.mdb", {{"FAC", "2026", "000900"}});
    EXPECT_EQ(refusal(r).reason(), NumberingError::Reason::MissingCounter);
}

TEST_F(Numbering, MissingFileAndUnknownKindAreRefused) {
    QFile::remove(inst.data() + "numerotation_dev.mdb");
    NumberingError e = refusal(request("DEV", "2026"));
    EXPECT_EQ(e.reason(), NumberingError::Reason::MissingFile);
    EXPECT_EQ(e.number(), db::err::FileNotFound);
    EXPECT_TRUE(e.text().contains("numerotation_dev.mdb")) << e.text().toStdString();
    EXPECT_FALSE(QFileInfo::exists(inst.data() + "numerotation_dev.mdb"));  // never created

    for (const char* kind : {"FAH", "BTH", "", "../fac", "AVO"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(refusal(request(kind, "2026")).reason(), NumberingError::Reason::InvalidKind);
    }
}

// A counter held by another workstation is waited for up to the busy timeout, then refused;
// nothing is taken.
TEST_F(Numbering, ACounterHeldByAnotherWorkstationIsRefusedAfterTheWait) {
    counters("numerotation_liv.mdb", {{"LIV", "2026", "000010"}});
    BusyTimeout shortly(300);
    {
        Database held = Database::open(inst.data() + "numerotation_liv.mdb", db::OpenMode::Exclusive);
        QElapsedTimer clock;
        clock.start();
        const NumberingError e = refusal(request("LIV", "2026"));
        EXPECT_GE(clock.elapsed(), 250);
        EXPECT_EQ(e.reason(), NumberingError::Reason::InUse);
        EXPECT_EQ(e.number(), db::err::FileInUse);
        EXPECT_EQ(e.text(),
                  "La base de numérotation « numerotation_liv.mdb » est utilisée par un autre poste : aucun numéro "
                  "n'a été pris. Veuillez réessayer dans un instant.");
    }
    EXPECT_EQ(data::take_number(request("LIV", "2026")), "000011");
}

// Whatever stops the count after the open, the counter is released and keeps its number.
TEST_F(Numbering, TheCounterIsReleasedAfterAFailure) {
    // A number that no longer fits its field: the write is refused and rolled back.
    counters("numerotation_cde.mdb", {{"CDE", "2026", "99999999"}});
    NumberingError e = refusal(request("CDE", "2026"));
    EXPECT_EQ(e.reason(), NumberingError::Reason::Failed);
    EXPECT_NE(e.number(), 0);
    EXPECT_EQ(rows("numerotation_cde.mdb"), "CDE/2026/99999999");
    expectReleased("numerotation_cde.mdb");

    // A counter database without its table.
    QFile::remove(inst.data() + "numerotation_frs.mdb");
    Database::create(inst.data() + "numerotation_frs.mdb").close();
    e = refusal(request("FRS", "2026"));
    EXPECT_EQ(e.reason(), NumberingError::Reason::Failed);
    expectReleased("numerotation_frs.mdb");

    // After a missing row.
    counters("numerotation_dev.mdb", {});
    refusal(request("DEV", "2026"));
    expectReleased("numerotation_dev.mdb");
}

TEST_F(Numbering, AZoneUserNumbersFromTheFileOfItsZone) {
    addZone("KOD");
    counters("numerotation_fac.mdb", {{"FAC", "2026", "000050"}});
    counters("numerotation_fac_KOD.mdb", {{"FAC", "2026", "110050"}});
    EXPECT_EQ(data::take_number(request("FAC", "2026", "KOD")), "110051");
    EXPECT_EQ(data::take_number(request("FAC", "2026", "kod")), "110052");
    EXPECT_EQ(data::take_number(request("FAC", "2026")), "000051");
    EXPECT_EQ(rows("numerotation_fac_KOD.mdb"), "FAC/2026/110052");
    EXPECT_EQ(data::numbering_file("FAC", "KOD"), "numerotation_fac_KOD.mdb");

    // The zone file whenever the zone right is not "N", also for a user of every zone.
    EXPECT_EQ(data::numbering_zone("N", "KOD"), "");
    EXPECT_EQ(data::numbering_zone("O", "KOD"), "KOD");
    EXPECT_EQ(data::numbering_zone("", "KOD"), "KOD");
    EXPECT_THROW(data::numbering_zone("O", " "), NumberingError);

    // A zone of the list whose counter files were never made.
    inst.open("mondrel.mdb").execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'PEV', 'PEV')");
    EXPECT_EQ(refusal(request("FAC", "2026", "PEV")).reason(), NumberingError::Reason::MissingFile);
}

// A zone code becomes part of a file name only when it is a code of the zone list made of one
// to three letters or digits.
TEST_F(Numbering, AZoneCodeOutsideTheZoneListNamesNoFile) {
    addZone("KOD");
    ASSERT_TRUE(QFile::copy(inst.data() + "numerotation_fac_KOD.mdb", inst.data() + "numerotation_fac_TIR.mdb"));
    for (const char* zone : {"TIR", "../KOD", "KOD/", "KODX", "K D", "KO-", "*", "'"}) {
        SCOPED_TRACE(zone);
        const NumberingError e = refusal(request("FAC", "2026", zone));
        EXPECT_EQ(e.reason(), NumberingError::Reason::InvalidZone);
        EXPECT_TRUE(e.text().contains("zone")) << e.text().toStdString();
    }
    EXPECT_THROW(data::numbering_file("FAC", "../x"), NumberingError);
}

// Two workstations taking numbers of one counter at the same time: every number is given once
// and none is skipped.
TEST_F(Numbering, TwoWorkstationsTakeEveryNumberOnce) {
    counters("numerotation_liv.mdb", {{"LIV", "2026", "000000"}});
    constexpr int kEach = 500;
    const QStringList args = {inst.data(), "LIV", "2026", QString::number(kEach)};
    const std::vector<QStringList> printed = test::run_side_by_side("kv_number_taker", {args, args}, 1500, 300000);
    ASSERT_EQ(printed.size(), 2u);
    const QStringList& first = printed[0];
    const QStringList& second = printed[1];
    ASSERT_EQ(first.size(), kEach);
    ASSERT_EQ(second.size(), kEach);
    QSet<QString> all;
    for (const QString& n : first + second) all.insert(n);
    EXPECT_EQ(all.size(), 2 * kEach);
    for (int i = 1; i <= 2 * kEach; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')))) << i;
    // Each workstation's numbers grow.
    for (const QStringList* list : {&first, &second})
        for (int i = 1; i < list->size(); ++i) EXPECT_LT(list->at(i - 1), list->at(i));
    EXPECT_EQ(rows("numerotation_liv.mdb"), "LIV/2026/001000");
    expectReleased("numerotation_liv.mdb");
}

// ---- numbers taken inside the writer's transaction -------------------------------------

// The number is committed with the document, and a write that fails after it gives it back.
TEST_F(Numbering, ANumberTakenInTheWritersTransactionGoesWithTheDocument) {
    counters("numerotation_fac.mdb", {{"FAC", "2025", "000030"}, {"FAC", "2026", "000041"}});
    Database vente = inst.open("vente.mdb");
    const auto header = [&](const QString& number) {
        vente.execute("insert into strface (fac_aa, fac_no, fac_lg) values ('2026', ?, 'ENT')", {number});
    };
    const auto headers = [&] {
        return vente.scalar("select group_concat(fac_no) from (select fac_no from strface order by rowid)").toString();
    };

    EXPECT_EQ(data::take_number_and_write(vente, request("FAC", "2026"), header), "000042");
    EXPECT_EQ(rows("numerotation_fac.mdb"), "FAC/2025/000030,FAC/2026/000042");
    EXPECT_TRUE(vente.attachedNames().isEmpty());  // detached after the write

    // The header write refused after the number was taken (a value too long for its field),
    // then a write that stops on an error of its own: the counter keeps its number each time.
    EXPECT_THROW(data::take_number_and_write(vente, request("FAC", "2026"),
                                             [&](const QString& number) {
                                                 header(number);
                                                 vente.execute("update strface set fac_clt = ? where fac_no = ?",
                                                               {QString(200, 'X'), number});
                                             }),
                 db::DbError);
    EXPECT_THROW(data::take_number_and_write(vente, request("FAC", "2026"),
                                             [&](const QString& number) {
                                                 header(number);
                                                 throw std::runtime_error("stopped");
                                             }),
                 std::runtime_error);
    EXPECT_EQ(rows("numerotation_fac.mdb"), "FAC/2025/000030,FAC/2026/000042");
    EXPECT_EQ(headers(), "000042");
    expectReleased("numerotation_fac.mdb");

    // The next document takes the number given back.
    EXPECT_EQ(data::take_number_and_write(vente, request("FAC", "2026"), header), "000043");
    EXPECT_EQ(headers(), "000042,000043");

    // The counter held by the writer's transaction until it ends: another workstation waits.
    {
        data::AttachedCounter counter(vente, request("FAC", "2026"));
        vente.beginTrans();
        EXPECT_EQ(counter.take(), "000044");
        {
            BusyTimeout shortly(100);
            EXPECT_EQ(refusal(request("FAC", "2026")).reason(), NumberingError::Reason::InUse);
        }
        vente.rollback();
    }
    EXPECT_EQ(data::take_number(request("FAC", "2026")), "000044");
    expectReleased("numerotation_fac.mdb");
}

// What take_number refuses, the counter in the transaction refuses alike, and nothing is kept
// attached or written.
TEST_F(Numbering, ACounterInTheWritersTransactionRefusesAsTheOtherWay) {
    addZone("KOD");
    counters("numerotation_cde.mdb", {{"CDE", "2025", "000007"}});
    Database vente = inst.open("vente.mdb");
    const auto nothing = [](const QString&) {};
    const auto refused = [&](const NumberRequest& r) {
        try {
            data::take_number_and_write(vente, r, nothing);
            ADD_FAILURE() << "a number was given";
        } catch (const NumberingError& e) {
            EXPECT_TRUE(vente.attachedNames().isEmpty());
            return e.reason();
        }
        return NumberingError::Reason::Failed;
    };
    EXPECT_EQ(refused(request("CDE", "2026")), NumberingError::Reason::MissingCounter);
    EXPECT_EQ(refused(request("XYZ", "2026")), NumberingError::Reason::InvalidKind);
    EXPECT_EQ(refused(request("CDE", "2026", "TIR")), NumberingError::Reason::InvalidZone);
    QFile::remove(inst.data() + "numerotation_dev.mdb");
    EXPECT_EQ(refused(request("DEV", "2026")), NumberingError::Reason::MissingFile);
    EXPECT_EQ(rows("numerotation_cde.mdb"), "CDE/2025/000007");

    // The zone's file, beside the company's on the same writer.
    counters("numerotation_cde_KOD.mdb", {{"CDE", "2026", "110004"}});
    data::AttachedCounter zone(vente, request("CDE", "2026", "KOD"));
    counters("numerotation_cde.mdb", {{"CDE", "2026", "000007"}});
    data::AttachedCounter company(vente, request("CDE", "2026"));
    db::in_transaction(vente, [&] {
        EXPECT_EQ(zone.take(), "110005");
        EXPECT_EQ(company.take(), "000008");
    });
    EXPECT_EQ(rows("numerotation_cde_KOD.mdb"), "CDE/2026/110005");

    // Attached only before the writer's transaction begins.
    vente.beginTrans();
    EXPECT_THROW(data::AttachedCounter(vente, request("FAC", "2026")), NumberingError);
    vente.rollback();
}

// A workstation killed after it took its number, before its document was committed: the
// number is not lost, the next document takes it.
TEST_F(Numbering, AWorkstationKilledBeforeItsCommitGivesItsNumberBack) {
    counters("numerotation_fac.mdb", {{"FAC", "2026", "000041"}});
    QProcess holder;
    holder.start(QCoreApplication::applicationDirPath() + "/kv_number_holder", {inst.data(), "FAC", "2026"});
    ASSERT_TRUE(holder.waitForStarted(10000));
    QByteArray out;
    while (!out.contains('\n') && holder.waitForReadyRead(60000)) out += holder.readAllStandardOutput();
    ASSERT_EQ(out.trimmed(), "000042") << holder.readAllStandardError().toStdString();
    holder.kill();
    holder.waitForFinished(10000);

    Database vente = inst.open("vente.mdb");
    EXPECT_EQ(vente.scalar("select count(*) from strface").toInt(), 0);
    EXPECT_EQ(data::take_number_and_write(vente, request("FAC", "2026"),
                                          [&](const QString& n) {
                                              vente.execute("insert into strface (fac_aa, fac_no, fac_lg) values "
                                                            "('2026', ?, 'ENT')",
                                                            {n});
                                          }),
              "000042");
    EXPECT_EQ(rows("numerotation_fac.mdb"), "FAC/2026/000042");
}

// Two workstations writing documents numbered in their transactions, a third of the writes
// failing after their number: every kept document has its own number and none is skipped.
TEST_F(Numbering, TwoWorkstationsWritingDocumentsLeaveNoGap) {
    counters("numerotation_fac.mdb", {{"FAC", "2026", "000000"}});
    constexpr int kEach = 150;
    const QStringList args = {inst.data(), "FAC", "2026", QString::number(kEach)};
    const std::vector<QStringList> printed =
        test::run_side_by_side("kv_document_numberer", {args, args}, 1500, 300000);
    ASSERT_EQ(printed.size(), 2u);
    const QStringList kept = printed[0] + printed[1];
    ASSERT_EQ(kept.size(), 2 * kEach - 2 * (kEach / 3));
    QSet<QString> all(kept.begin(), kept.end());
    EXPECT_EQ(all.size(), kept.size());
    for (int i = 1; i <= kept.size(); ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')))) << i;
    EXPECT_EQ(rows("numerotation_fac.mdb"), "FAC/2026/" + QStringLiteral("%1").arg(kept.size(), 6, 10, QLatin1Char('0')));
    Database vente = inst.open("vente.mdb");
    EXPECT_EQ(vente.scalar("select count(*) from strface").toInt(), kept.size());
    EXPECT_EQ(vente.scalar("select count(distinct fac_no) from strface").toInt(), kept.size());
    expectReleased("numerotation_fac.mdb");
}

// ---- zone counters inside their bands, and the years ahead --------------------------------

// A zone counter gives only numbers of its zone's band of the kind; at the top of the band, or
// never set to it, the number is refused and the counter keeps its value, whichever way it is
// taken.
TEST_F(Numbering, AZoneCounterGivesOnlyNumbersOfItsBand) {
    addZone("KOD");
    addZone("FIQ");
    addZone("LY");  // a zone of the list without a band
    struct Case {
        const char* kind;
        const char* zone;
        const char* stored;
        const char* given;  // empty: refused
    };
    const Case cases[] = {
        {"FAC", "KOD", "209998", "209999"}, {"FAC", "KOD", "209999", ""},       {"FAC", "KOD", "000000", ""},
        {"FAC", "KOD", "110000", "110001"}, {"LIV", "KOD", "250000", ""},       {"CDP", "KOD", "109999", ""},
        {"FAC", "FIQ", "999998", "999999"}, {"FAC", "FIQ", "999999", ""},       {"FRS", "KOD", "000000", ""},
        {"FRS", "KOD", "160000", "160001"}, {"FRS", "KOD", "259999", ""},       {"FRS", "FIQ", "000000", "000001"},
        {"RES", "KOD", "000004", ""},         {"RES", "KOD", "11000000", "11000001"},
        {"RES", "KOD", "20999999", ""},       {"FAC", "LY", "000000", "000001"},
    };
    Database vente = inst.open("vente.mdb");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.zone + " " + c.stored);
        const QString file = data::numbering_file(c.kind, c.zone);
        counters(file, {{c.kind, "2026", c.stored}});
        NumberRequest r = request(c.kind, "2026", c.zone);
        r.yearless = QString(c.kind) == "RES";
        if (*c.given) {
            EXPECT_EQ(data::take_number(r), c.given);
            continue;
        }
        const NumberingError e = refusal(r);
        EXPECT_EQ(e.reason(), NumberingError::Reason::OutOfBand);
        EXPECT_TRUE(e.text().contains(QString(c.zone))) << e.text().toStdString();
        // Taken inside a document's transaction: refused alike, and the document not written.
        EXPECT_THROW(data::take_number_and_write(vente, r,
                                                 [&](const QString& n) {
                                                     vente.execute("insert into strface (fac_aa, fac_no, fac_lg) "
                                                                   "values ('2026', ?, 'ENT')",
                                                                   {n});
                                                 }),
                     NumberingError);
        EXPECT_EQ(rows(file), QString(c.kind) + "/2026/" + c.stored);
        expectReleased(file);
    }
    EXPECT_EQ(vente.scalar("select count(*) from strface").toInt(), 0);
    counters("numerotation_fac_KOD.mdb", {{"FAC", "2026", "209999"}});
    const NumberingError e = refusal(request("FAC", "2026", "KOD"));
    EXPECT_EQ(e.text(),
              "Le numéro 210000 sortirait de la tranche de numéros de la zone « KOD » (entre 110000 et 210000, "
              "bornes exclues) : aucun numéro n'a été pris. Faites revoir le compteur de la zone par "
              "l'administrateur.");
    // The company's own counters have no band.
    counters("numerotation_fac.mdb", {{"FAC", "2026", "209999"}});
    EXPECT_EQ(data::take_number(request("FAC", "2026")), "210000");
}

// The company opening's rows of the year and the next: every kind, in the company's files and
// each zone's, a zone row starting at its band's lower bound; an existing row keeps its number.
TEST_F(Numbering, TheYearAndTheNextGetTheirCounterRowsEverywhere) {
    // A new installation already numbers the year after its own.
    const int year = QDate::currentDate().year();
    for (const QString& kind : data::numbered_kinds())
        EXPECT_EQ(rows(data::numbering_file(kind)),
                  QStringLiteral("%1/%2/000000,%1/%3/000000").arg(kind).arg(year).arg(year + 1));

    addZone("KOD");
    addZone("LY");
    counters("numerotation_fac.mdb", {{"FAC", "2030", "000321"}});
    counters("numerotation_fac_KOD.mdb", {{"FAC", "2030", "110077"}});
    counters("numerotation_frs_KOD.mdb", {});
    counters("numerotation_res_KOD.mdb", {});
    counters("numerotation_liv_LY.mdb", {});
    QFile::remove(inst.data() + "numerotation_dev_KOD.mdb");

    const int added = data::add_year_counter_rows(inst.data(), QDate(2030, 12, 31));
    EXPECT_EQ(rows("numerotation_fac.mdb"),
              QStringLiteral("FAC/2030/000321,FAC/2031/000000"));
    EXPECT_EQ(rows("numerotation_fac_KOD.mdb"), "FAC/2030/110077,FAC/2031/110000");
    EXPECT_EQ(rows("numerotation_frs_KOD.mdb"), "FRS/2030/160000,FRS/2031/160000");
    EXPECT_EQ(rows("numerotation_res_KOD.mdb"), "RES/2030/11000000,RES/2031/11000000");  // its eight-digit band
    EXPECT_EQ(rows("numerotation_liv_LY.mdb"), "LIV/2030/000000,LIV/2031/000000");
    EXPECT_FALSE(QFileInfo::exists(inst.data() + "numerotation_dev_KOD.mdb"));
    // 8 kinds x 2 years in the company's files, 7 KOD files and 8 LY files (the copies of
    // the templates had the installation's years only), less the rows kept.
    EXPECT_EQ(added, 16 + 14 + 16 - 1 - 1);

    // New Year's Day in a zone: the first document of the year goes on from the year before,
    // in the band (a number names one document whatever its year).
    EXPECT_EQ(data::take_number(request("FAC", "2031", "KOD")), "110078");
    EXPECT_EQ(data::take_number(request("FRS", "2031", "KOD")), "160001");
    EXPECT_EQ(rows("numerotation_fac_KOD.mdb"), "FAC/2030/110077,FAC/2031/110078");

    // A year later only the year after is added; once there, nothing is written again.
    const qint64 before = db::file_change_counter(inst.data() + "numerotation_fac_KOD.mdb");
    EXPECT_EQ(data::add_year_counter_rows(inst.data(), QDate(2031, 1, 1)), 8 + 7 + 8);  // 2032 in every file
    EXPECT_EQ(db::file_change_counter(inst.data() + "numerotation_fac_KOD.mdb"), before + 1);
    EXPECT_EQ(data::add_year_counter_rows(inst.data(), QDate(2031, 6, 1)), 0);
}

// ---- zone number bands ------------------------------------------------------------------

TEST(ZoneBands, BandsHoldTheNumbersBetweenTheirBoundsExcluded) {
    struct Case {
        const char* number;
        const char* zone;
    };
    const Case cases[] = {
        {"010000", ""},    {"010001", "BEX"}, {"109999", "BEX"}, {"110000", ""},    {"110001", "KOD"},
        {"210000", ""},    {"250000", "PEV"}, {"310001", "TIR"}, {"450000", "LAZ"}, {"510001", "DUQ"},
        {"699999", "MUX"}, {"710001", "ZOT"}, {"810000", ""},    {"909999", "WYN"}, {"910000", ""},
        {"910001", "FIQ"}, {"999999", "FIQ"}, {"000500", ""},    {"009999", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(data::zone_of_number(c.number), c.zone) << c.number;
    ASSERT_EQ(data::zone_number_bands().size(), 10u);
    EXPECT_EQ(data::zone_band("KOD")->above, "110000");
    EXPECT_EQ(data::zone_band("KOD")->below, "210000");
    EXPECT_TRUE(data::zone_band("FIQ")->below.isEmpty());
    EXPECT_FALSE(data::zone_band("X").has_value());
    EXPECT_FALSE(data::zone_band("LY").has_value());
    const data::NumberBand all = data::all_zones_band();
    EXPECT_TRUE(all.contains("110000"));
    EXPECT_FALSE(all.contains("000000"));
    EXPECT_FALSE(all.contains("999999"));
}

// The bands as list conditions, on the header rows of a document database.
TEST(ZoneBands, DocumentListBandFollowsTheZoneRightAndProfile) {
    test::Installation inst;
    Database d = inst.open("vente.mdb");
    for (const char* no : {"000500", "110000", "150000", "210000", "250000", "720000", "905000", "950000"})
        d.execute("insert into strface (fac_aa, fac_no, fac_lg) values ('2026', ?, 'ENT')", {no});
    const auto listed = [&](const data::SqlCondition& c) {
        QString sql = "select group_concat(fac_no) from (select fac_no from strface where fac_lg = 'ENT'";
        if (!c.sql.isEmpty()) sql += " and " + c.sql;
        sql += " order by fac_no)";
        return d.scalar(sql, c.params).toString();
    };
    struct Case {
        const char* droit;
        const char* profil;
        const char* selzone;
        const char* expected;
    };
    const Case cases[] = {
        {"N", "PEV", "KOD", "000500,110000,150000,210000,250000,720000,905000,950000"},
        {"O", "PEV", "KOD", "250000"},
        {"O", "X", "FIQ", "950000"},
        {"O", "X", "KOD", "150000"},
        {"O", "X", "X", "000500,110000,150000,210000,250000,720000,905000,950000"},
        {"O", "X", "LY", "000500,110000,150000,210000,250000,720000,905000,950000"},
        // Restricted profiles see their own band, whatever zone of the table it is; a zone
        // without a band gives no condition.
        {"O", "ZOT", "KOD", "720000"},
        {"O", "WYN", "X", "905000"},
        {"O", "FIQ", "X", "950000"},
        {"O", "LY", "KOD", "000500,110000,150000,210000,250000,720000,905000,950000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.droit) + "/" + c.profil + "/" + c.selzone);
        EXPECT_EQ(listed(data::document_list_band(c.droit, c.profil, c.selzone)), c.expected);
    }
    // The shipping control's "000" row lists the bounds too.
    EXPECT_EQ(listed(data::band_condition(data::all_zones_band())),
              "000500,110000,150000,210000,250000,720000,905000,950000");
    EXPECT_THROW(data::band_condition(*data::zone_band("KOD"), "fac_no; drop table strface"), std::invalid_argument);
}

}  // namespace
