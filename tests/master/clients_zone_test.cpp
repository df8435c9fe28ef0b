// A change of a client's depot or zone, through the card: confirmations, the relabel of the
// depot's units, the move of the units between the zone databases with the 62 fields of a unit
// (the other columns take the destination's default), and the refusals that come before
// anything is written.
#include "tests/master/clients_fixture.h"

#include "data/unit_moves.h"
#include "master/cltges_units.h"
#include "tests/support/unit_census.h"

#include <QFile>

namespace kv::test::clients {
namespace {

using ui::Answer;

class ZoneChange : public ClientsFixture {
protected:
    ZoneChange() {
        zoneDatabase(QStringLiteral("KOD"));
        zoneDatabase(QStringLiteral("PEV"));
    }
    db::Database product(const QString& zone) const {
        return inst.open(zone == QLatin1String("000") ? QStringLiteral("mondrel.mdb")
                                                       : QStringLiteral("produit_%1.mdb").arg(zone));
    }
    // A unit with a value in every column, so that a dropped column shows.
    void unit(const QString& zone, const QString& imm, const QString& client, const QString& state,
              const QString& depot = QStringLiteral("101")) {
        db::Database d = product(zone);
        QStringList cols, marks;
        QVariantList values;
        for (const db::FieldDef& f : d.tableDef(QStringLiteral("strproduit")).fields) {
            cols << f.name;
            marks << QStringLiteral("?");
            if (f.type != db::FieldType::Text) values << QVariant(imm.right(3).toInt() + 0.5 * (f.type == db::FieldType::Double));
            else if (f.name == QLatin1String("imm_art")) values << imm;
            else if (f.name == QLatin1String("clt_dep")) values << client;
            else if (f.name == QLatin1String("tes_vte")) values << state;
            else if (f.name == QLatin1String("num_dep")) values << depot;
            else values << (f.name.left(qMin(f.size, 3)) + imm.right(qMax(0, qMin(f.size - 3, 3))));
        }
        d.execute(QStringLiteral("insert into strproduit (%1) values (%2)").arg(cols.join(','), marks.join(',')), values);
    }
    QStringList units(const QString& zone, const QString& client) const {
        QStringList out;
        for (db::Recordset rs = product(zone).openRecordset(
                 QStringLiteral("select imm_art from strproduit where clt_dep = ? order by imm_art"), {client});
             !rs.eof(); rs.moveNext())
            out << rs.text("imm_art");
        return out;
    }
    QStringList row(const QString& zone, const QString& imm) const {
        QStringList out;
        db::Recordset rs = product(zone).openRecordset(QStringLiteral("select * from strproduit where imm_art = ?"), {imm});
        if (rs.eof()) return out;
        for (const QString& f : rs.fieldNames()) out << f + QLatin1Char('=') + rs.value(f).toString();
        return out;
    }
    // A row as a move writes it: the fields outside the 62 of a unit empty (the default).
    static QStringList asMoved(QStringList r) {
        for (QString& entry : r) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            if (!data::moved_unit_fields().contains(name)) entry = name + QLatin1Char('=');
        }
        return r;
    }
    // The census keys (year and number) of the units numbered so.
    static QStringList keysOf(const UnitCensus& census, const QStringList& numbers) {
        QStringList keys;
        for (const QString& n : numbers)
            for (auto it = census.places.begin(); it != census.places.end(); ++it)
                if (it.key().endsWith(n)) keys << it.key();
        return keys;
    }
    void changeZone(const QString& code, const QString& zone, std::vector<Answer> answers = {Answer::Yes, Answer::Yes}) {
        modify(code);
        type_into(w, QStringLiteral("txtzone"), zone);
        for (Answer a : answers) msgs.answer(a);
        msgs.clear();
        click(w, QStringLiteral("cmdvalide"));
    }
};

TEST_F(ZoneChange, MovesEveryUnitWithEveryColumnToTheNewZoneAndBack) {
    client("000001", "CHU", "KOD", "101");
    client("000002", "AUTRE", "KOD", "102");
    unit("KOD", "16030001", "000001", "N");
    unit("KOD", "16030002", "000001", "O");
    unit("KOD", "16030003", "000002", "N", "102");
    const QStringList before = row("KOD", "16030002");
    open();

    changeZone(QStringLiteral("000001"), QStringLiteral("PEV"));
    EXPECT_EQ(msgs.texts(), (QStringList{
        "Etes-vous sûr de vouloir modifier la zone commerciale de ce client (ancienne zone : KOD) ? ",
        "Etes-vous sûr de vouloir modifier le dépôt/la zone de ce client ?",
        "il y a 2 produits à déplacer"}));
    EXPECT_FALSE(inEntry());
    EXPECT_EQ(field("000001", "clt_zone"), QStringLiteral("PEV"));
    EXPECT_EQ(units("PEV", "000001"), (QStringList{"16030001", "16030002"}));
    EXPECT_TRUE(units("KOD", "000001").isEmpty());
    EXPECT_EQ(units("KOD", "000002"), QStringList{"16030003"});
    EXPECT_EQ(row("PEV", "16030002"), asMoved(before));

    changeZone(QStringLiteral("000001"), QStringLiteral("000"));
    EXPECT_EQ(msgs.last(), QStringLiteral("il y a 2 produits à déplacer"));
    EXPECT_EQ(units("000", "000001"), (QStringList{"16030001", "16030002"}));
    EXPECT_TRUE(units("PEV", "000001").isEmpty());
    EXPECT_EQ(row("000", "16030002"), asMoved(before));

    changeZone(QStringLiteral("000001"), QStringLiteral("KOD"));
    EXPECT_EQ(units("KOD", "000001"), (QStringList{"16030001", "16030002"}));
    EXPECT_TRUE(units("000", "000001").isEmpty());
    EXPECT_EQ(field("000001", "clt_zone"), QStringLiteral("KOD"));
}

TEST_F(ZoneChange, AZoneTypedInLowerCaseIsThatZone) {
    client("000001", "CHU", "KOD", "101");
    unit("KOD", "16030001", "000001", "N");
    open();
    changeZone(QStringLiteral("000001"), QStringLiteral("pev"));
    EXPECT_EQ(msgs.last(), QStringLiteral("il y a 1 produit à déplacer"));
    EXPECT_EQ(field("000001", "clt_zone"), QStringLiteral("PEV"));
    EXPECT_EQ(units("PEV", "000001"), QStringList{"16030001"});
    // The same zone in lower case is no change.
    msgs.clear();
    changeZone(QStringLiteral("000001"), QStringLiteral("pev"), {});
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join("|").toStdString();
    EXPECT_EQ(field("000001", "clt_zone"), QStringLiteral("PEV"));
}

TEST_F(ZoneChange, ADepotChangeRelabelsTheUnitsInStockOfEveryZoneDatabase) {
    param("Z", "TIR", "ZONE SANS BASE");  // a zone of the list without a database is passed over
    client("000001", "CHU", "KOD", "101");
    unit("000", "16030001", "000001", "N");
    unit("KOD", "16030002", "000001", "L");  // placed under a confirmation or on a delivery note
    unit("PEV", "16030003", "000001", "O");
    unit("PEV", "16030004", "000002", "N", "103");
    unit("PEV", "16030005", "", "N");  // entered into the client's depot: no clt_dep
    unit("000", "16030006", "000001", "N", "001");  // given back on a credit note: the main stock's
    unit("KOD", "16030007", "000002", "N", "101");  // another client's unit in this depot
    const UnitCensus before = unit_census(inst.data());
    ASSERT_EQ(before.size(), 7);
    open();
    modify(QStringLiteral("000001"));
    choose(QStringLiteral("Combo4"), QStringLiteral("102 # DEPOT CHU"));
    msgs.answer(Answer::Yes);
    msgs.answer(Answer::Yes);
    click(w, QStringLiteral("cmdvalide"));
    EXPECT_EQ(msgs.texts(), (QStringList{
        "Etes-vous sûr de vouloir modifier le dépôt de ce client (ancien dépôt : 101) ? ",
        "Etes-vous sûr de vouloir modifier le dépôt/la zone de ce client ?"}));
    auto depot = [this](const char* zone, const char* imm) {
        return product(QString::fromLatin1(zone))
            .scalar(QStringLiteral("select num_dep from strproduit where imm_art = ?"), {QString::fromLatin1(imm)})
            .toString();
    };
    EXPECT_EQ(depot("000", "16030001"), QStringLiteral("102"));
    EXPECT_EQ(depot("KOD", "16030002"), QStringLiteral("101"));  // not in stock: keeps the depot it left from
    EXPECT_EQ(depot("PEV", "16030003"), QStringLiteral("101"));  // sold
    EXPECT_EQ(depot("PEV", "16030004"), QStringLiteral("103"));  // another client
    EXPECT_EQ(depot("PEV", "16030005"), QStringLiteral("102"));
    EXPECT_EQ(depot("000", "16030006"), QStringLiteral("001"));
    EXPECT_EQ(depot("KOD", "16030007"), QStringLiteral("101"));
    expect_only_these_changed(before, inst.data(), keysOf(before, {"16030001", "16030005"}));
    EXPECT_EQ(field("000001", "clt_dep"), QStringLiteral("102"));
    EXPECT_EQ(units("KOD", "000001"), QStringList{"16030002"});
}

TEST_F(ZoneChange, RefusalsComeBeforeAnythingIsWritten) {
    param("Z", "TIR", "ZONE SANS BASE");
    client("000001", "CHU", "KOD", "101");
    unit("KOD", "16030001", "000001", "N");
    struct Case {
        const char* label;
        const char* zone;
        const char* profile;
        std::vector<Answer> answers;
        const char* message;
    };
    const Case cases[] = {
        {"not a zone of the list", "ZZZ", "X", {}, "La zone commerciale \"ZZZ\" n'est pas une zone de la liste des zones : modification impossible."},
        {"not a file-name code", "../", "X", {}, "La zone commerciale \"../\" n'est pas une zone de la liste des zones : modification impossible."},
        {"no database for the zone", "TIR", "X", {}, "La base des produits de la zone TIR (produit_TIR.mdb) est introuvable : modification impossible."},
        {"restricted profile", "PEV", "KOD", {}, "Votre profil est limité à la zone KOD : vous ne pouvez pas changer la zone de ce client."},
        {"answered No", "PEV", "X", {Answer::No}, "Modification abandonnée..."},
        {"last answer No", "PEV", "X", {Answer::Yes, Answer::No}, "Modification abandonnée..."},
    };
    for (const Case& c : cases) {
        gv().zone_profil = QString::fromLatin1(c.profile);
        open();
        changeZone(QStringLiteral("000001"), QString::fromLatin1(c.zone), c.answers);
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.message)) << c.label;
        EXPECT_EQ(field("000001", "clt_zone"), QStringLiteral("KOD")) << c.label;
        EXPECT_EQ(units("KOD", "000001"), QStringList{"16030001"}) << c.label;
        delete w.data();
    }
}

TEST_F(ZoneChange, NoUnitsToMoveIsSaidAndTheZoneIsWritten) {
    client("000001", "CHU", "000", "101");
    open();
    changeZone(QStringLiteral("000001"), QStringLiteral("PEV"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Aucun produit dans le dépôt de ce client"));
    EXPECT_EQ(field("000001", "clt_zone"), QStringLiteral("PEV"));
}

// A client on depot "000" has no consigned units: its zone change moves nothing, neither the
// units sold to another client out of depot "000" nor the main stock, whatever they carry.
TEST_F(ZoneChange, AClientOnDepot000MovesNothing) {
    client("000009", "CLINIQUE DU LEMAN", "000", "000");
    client("000004", "CLINIQUE DE L'ANJOU", "000", "000");
    unit("000", "16030008", "000004", "O", "000");
    unit("000", "16030009", "000004", "O", "000");
    unit("000", "16030010", "", "N", "000");
    unit("000", "16030011", "", "N", "001");
    const UnitCensus before = unit_census(inst.data());
    ASSERT_EQ(before.size(), 4);
    open();
    changeZone(QStringLiteral("000009"), QStringLiteral("KOD"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Aucun produit dans le dépôt de ce client"));
    EXPECT_EQ(field("000009", "clt_zone"), QStringLiteral("KOD"));
    expect_only_these_changed(before, inst.data(), {});
}

// The main stock "001" and the returned stock "002" are the company's: the card refuses them as
// a client's own depot, in an addition as in a modification, and writes nothing.
TEST_F(ZoneChange, TheCardRefusesTheCompanysDepotsAsAClientsDepot) {
    param("D", "002", "RETOURS");
    client("000012", "HOPITAL SAINT VINCENT", "000", "000");
    unit("000", "16030001", "", "N", "001");
    const UnitCensus before = unit_census(inst.data());
    ASSERT_EQ(before.size(), 1);
    const std::pair<const char*, const char*> cases[] = {
        {"001", "« Dépot » : le dépôt 001 est le stock principal de la société : il ne peut pas être le dépôt d'un client. "
                "Choisissez le dépôt du client, ou 000 s'il n'en a pas."},
        {"002", "« Dépot » : le dépôt 002 est le stock des retours de la société : il ne peut pas être le dépôt d'un client. "
                "Choisissez le dépôt du client, ou 000 s'il n'en a pas."},
    };
    for (const auto& [depot, message] : cases) {
        SCOPED_TRACE(depot);
        open();
        msgs.clear();
        modify(QStringLiteral("000012"));
        type_into(w, QStringLiteral("Txtcdsf"), QString::fromLatin1(depot));
        type_into(w, QStringLiteral("txtzone"), QStringLiteral("KOD"));
        click(w, QStringLiteral("cmdvalide"));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(message)});
        EXPECT_TRUE(inEntry());
        EXPECT_EQ(w->focusWidget(), find<QLineEdit>(w, QStringLiteral("Txtcdsf")));
        EXPECT_EQ(field("000012", "clt_dep"), QStringLiteral("000"));
        EXPECT_EQ(field("000012", "clt_zone"), QStringLiteral("000"));
        delete w.data();
    }
    expect_only_these_changed(before, inst.data(), {});
}

TEST_F(ZoneChange, AMoveInterruptedAfterItsCopyIsCompletedWithoutDuplicates) {
    unit("KOD", "16030001", "000001", "N");
    unit("KOD", "16030002", "000001", "N");
    // The first step of an earlier move went through: the destination's copy is the unit as
    // it stands in the source, and the move completes without a second row.
    unit("PEV", "16030001", "000001", "N");
    const QStringList current = row("KOD", "16030001");
    const QString kod = dataPath(QStringLiteral("produit_KOD.mdb"));
    const QString pev = dataPath(QStringLiteral("produit_PEV.mdb"));
    EXPECT_EQ(master::move_client_units(db, kod, pev, QStringLiteral("000001"), QStringLiteral("101")), 2);
    EXPECT_EQ(units("PEV", "000001"), (QStringList{"16030001", "16030002"}));
    EXPECT_TRUE(units("KOD", "000001").isEmpty());
    // The destination's copy stays, equal to the source on every field a move writes.
    EXPECT_EQ(row("PEV", "16030001").mid(0, 62), asMoved(current).mid(0, 62));
}

// A copy that no longer agrees with the source (the unit's lot was corrected since) is not
// one state of the other: the move is refused, naming the unit, and both rows stay.
TEST_F(ZoneChange, ACopyThatDisagreesWithTheSourceRefusesTheMove) {
    unit("KOD", "16030001", "000001", "N");
    unit("KOD", "16030002", "000001", "N");
    unit("PEV", "16030001", "000001", "N");
    product("KOD").execute("update strproduit set lot_art = 'LOT-APRES' where imm_art = '16030001'");
    const QStringList kodRow = row("KOD", "16030001"), pevRow = row("PEV", "16030001");
    const QString kod = dataPath(QStringLiteral("produit_KOD.mdb"));
    const QString pev = dataPath(QStringLiteral("produit_PEV.mdb"));
    try {
        master::move_client_units(db, kod, pev, QStringLiteral("000001"), QStringLiteral("101"));
        ADD_FAILURE() << "no refusal";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::DuplicateKey);
        EXPECT_TRUE(e.text().contains(QStringLiteral("16030001 (autre état dans produit_PEV.mdb)"))) << e.text().toStdString();
    }
    EXPECT_EQ(units("KOD", "000001"), (QStringList{"16030001", "16030002"}));
    EXPECT_EQ(row("KOD", "16030001"), kodRow);
    EXPECT_EQ(row("PEV", "16030001"), pevRow);
}

// Units entered into the client's consignment depot have no clt_dep: the depot finds them. A
// unit of the depot that names another client, and the client's units given back on a credit
// note (in the main stock, its code still on them), are not its units and stay.
TEST_F(ZoneChange, UnitsOfTheClientsDepotMoveWithTheClient) {
    client("000001", "CHU", "KOD", "101");
    unit("KOD", "16030001", "000001", "N");
    unit("KOD", "16030002", "", "N");
    unit("KOD", "16030003", "", "N", "102");  // another depot stays
    unit("KOD", "16030004", "000007", "O", "101");  // another client's, sold from this depot
    unit("KOD", "16030005", "000001", "N", "001");  // given back on a credit note
    unit("000", "16030006", "000001", "N", "001");
    const UnitCensus before = unit_census(inst.data());
    ASSERT_EQ(before.size(), 6);
    open();
    changeZone(QStringLiteral("000001"), QStringLiteral("PEV"));
    EXPECT_EQ(msgs.last(), QStringLiteral("il y a 2 produits à déplacer"));
    expect_only_these_changed(before, inst.data(), keysOf(before, {"16030001", "16030002"}));
    EXPECT_EQ(field("000001", "clt_zone"), QStringLiteral("PEV"));
    EXPECT_EQ(product("PEV").scalar("select group_concat(imm_art) from (select imm_art from strproduit order by imm_art)").toString(),
              QStringLiteral("16030001,16030002"));
    EXPECT_EQ(product("KOD").scalar("select group_concat(imm_art) from (select imm_art from strproduit order by imm_art)").toString(),
              QStringLiteral("16030003,16030004,16030005"));
}

// A registration number names one unit: a destination that holds another unit under one of
// the numbers refuses the whole move, and says which numbers.
TEST_F(ZoneChange, ANumberTheDestinationHoldsForAnotherUnitRefusesTheMove) {
    client("000001", "CHU", "KOD", "101");
    unit("KOD", "16030001", "000001", "N");
    unit("KOD", "16030002", "000001", "N");
    unit("KOD", "16030003", "000001", "N");
    unit("PEV", "16030002", "000009", "N", "109");
    unit("PEV", "16030003", "000009", "N", "109");
    open();
    changeZone(QStringLiteral("000001"), QStringLiteral("PEV"));
    const QString all = msgs.texts().join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("16030002 (")) && all.contains(QStringLiteral("16030003 ("))) << all.toStdString();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Modification impossible : la fiche du client n'a pas été modifiée, aucun produit"))) << msgs.last().toStdString();
    EXPECT_EQ(field("000001", "clt_zone"), QStringLiteral("KOD"));
    EXPECT_EQ(units("KOD", "000001"), (QStringList{"16030001", "16030002", "16030003"}));
    EXPECT_TRUE(units("PEV", "000001").isEmpty());
    EXPECT_EQ(units("PEV", "000009"), (QStringList{"16030002", "16030003"}));
}

TEST_F(ZoneChange, AFailedMoveLeavesTheClientRowAsItWasAndSaysNothingMoved) {
    client("000001", "CHU", "KOD", "101");
    unit("KOD", "16030001", "000001", "N");
    // A destination whose product file lacks a column of the source.
    const QString pev = dataPath(QStringLiteral("produit_PEV.mdb"));
    QFile::remove(pev);
    db::Database broken = db::Database::create(pev);
    broken.createTable({"strproduit", {data::text("imm_art", 8), data::text("clt_dep", 6)}, {}});
    broken.close();
    open();
    changeZone(QStringLiteral("000001"), QStringLiteral("PEV"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Modification impossible : la fiche du client n'a pas été modifiée, aucun produit ni aucune "
                                          "confirmation n'a été déplacé ni n'a changé de dépôt."));
    EXPECT_TRUE(inEntry());
    EXPECT_EQ(field("000001", "clt_zone"), QStringLiteral("KOD"));
    EXPECT_EQ(units("KOD", "000001"), QStringList{"16030001"});
}

TEST(ZonePaths, OnlyListCodesOfTheRightFormBecomeFileNames) {
    Installation inst;
    db::Database db = inst.open(QStringLiteral("mondrel.mdb"));
    // "kod" cannot be a second code of the list (its codes are unique whatever their case).
    for (const char* z : {"KOD", "A1", "../"})
        db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('Z', ?, 'Z')"), {QString::fromLatin1(z)});
    const QString data = inst.data();
    const std::pair<const char*, const char*> cases[] = {
        {"000", "mondrel.mdb"}, {"KOD", "produit_KOD.mdb"}, {"A1", "produit_A1.mdb"},
        {"kod", nullptr},       {"../", nullptr},            {"PEV", nullptr},
        {"", nullptr},          {"ABCD", nullptr}};
    for (const auto& [zone, file] : cases) {
        const QString path = kv::data::zone_database_path(db, data, QString::fromLatin1(zone));
        EXPECT_EQ(path, file ? QDir(data).absoluteFilePath(QString::fromLatin1(file)) : QString()) << zone;
    }
}

}  // namespace
}  // namespace kv::test::clients
