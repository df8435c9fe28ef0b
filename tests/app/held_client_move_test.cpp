// A clinic whose confirmation another desk (a second process of the program) is typing moves by
// no path while that desk lives: its card refuses the depot or zone change, naming the desk and
// the confirmation; the zone codes, the zone product move and the tool that moves a zone's
// products pass over it and name it; nothing of it moves (units, confirmations, its row), and
// the typing desk goes on under its own header. A desk that begins between a move's plan and
// its transaction is caught in the transaction.
#include "confirmations/pose_store.h"
#include "data/entries_in_progress.h"
#include "integration/QV_integration.h"
#include "integration/file_choice.h"
#include "integration/integration_kinds.h"
#include "integration/zone_product_move.h"
#include "master/QV_cltges.h"
#include "platform/ui/progress.h"
#include "tests/confirmations/pose_fixture.h"
#include "tests/integration/run_context.h"
#include "tests/support/entry_desk.h"
#include "tests/support/typing_desk.h"
#include "tests/support/unit_census.h"
#include "tools/QV_outils.h"
#include "tools/tool_rules.h"
#include "tools/zone_tools.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QListWidget>
#include <functional>

namespace kv::test::pose {
namespace {

// The message seam of the fixture, with a turn taken when a message whose text begins so is shown.
class HookedMessages : public ScriptedMessages {
public:
    HookedMessages(QString prefix, std::function<void()> turn) : prefix_(std::move(prefix)), turn_(std::move(turn)) {}
    ui::Answer show(const ui::Message& message) override {
        if (turn_ && message.text.startsWith(prefix_)) std::exchange(turn_, nullptr)();
        return ScriptedMessages::show(message);
    }
    bool turned() const { return !turn_; }

private:
    QString prefix_;
    std::function<void()> turn_;
};

// The message seam answering as an operator who reads the messages: every question Yes but the
// offer to save a run's list of lines (No) and the offer to end a workstation's records (`offer`).
class ReadingMessages : public ScriptedMessages {
public:
    explicit ReadingMessages(ui::Answer offer, QString prefix = {}, std::function<void()> turn = {})
        : offer_(offer), prefix_(std::move(prefix)), turn_(std::move(turn)) {}
    ui::Answer show(const ui::Message& message) override {
        // A turn taken once, when a message whose text begins so is shown.
        if (turn_ && message.text.startsWith(prefix_)) std::exchange(turn_, nullptr)();
        const ui::Answer shown = ScriptedMessages::show(message);
        if (message.buttons == ui::Buttons::Ok) return shown;
        if (message.text.startsWith(QStringLiteral("Au poste « "))) return offer_;
        if (message.text.contains(QLatin1String("Voulez-vous enregistrer la liste des lignes"))) return ui::Answer::No;
        return ui::Answer::Yes;
    }

private:
    ui::Answer offer_;
    QString prefix_;
    std::function<void()> turn_;
};

class HeldClientMove : public PoseCompany {
protected:
    void SetUp() override {
        PoseCompany::SetUp();
        makeZone(QStringLiteral("KOD"));
        // The fixed zones of the zone product move, each with its products file, and a second
        // depot of the list for the clinic.
        for (const char* z : {"TIR", "LAZ", "DUQ", "MUX", "WYN"})
            mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', ?, 'ZONE ' || ?)",
                            {QString::fromLatin1(z), QString::fromLatin1(z)});
        for (const char* z : {"TIR", "PEV", "LAZ", "DUQ", "MUX", "WYN"})
            zoneFile(QStringLiteral("produit_zone.mdb"), QStringLiteral("produit_%1.mdb").arg(QLatin1String(z))).close();
        mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('D', '101', 'DEPOT PARC'), "
                        "('D', '102', 'DEPOT PARC 2'), ('C', '002', 'CLINIQUES')");
        mondrel.execute("insert into strparrgt (cde_rglt, lib_rglt) values ('01', 'CHEQUE 30 JOURS')");
        mondrel.execute("update strclient set clt_rgt = '01', clt_rep = '000', clt_rem = '0', clt_exp = 'N' "
                        "where clt_cod = '000100'");
        mondrel.execute("insert into strparrem (rem_clt, rem_art, rem_rem) values ('0', 'A', 0)");
        // Enough of the clinic's units for a desk that types a line after every path.
        addUnits(mondrel, "26010030", "IMP100", "L1", "2027/05", "101", 8);
    }
    // The typing desk of claire: a confirmation of the clinic 000100, its first line placed.
    QString startTyping(TypingDesk& desk) {
        return desk.start("pose", {inst->program(), "claire", inst->data(), "000100", "16/03/2026", "IMP100", "L1",
                                   "2027/05", "101"});
    }
    QString heldText(const QString& no) const {
        return "la confirmation " + no + " est en cours de saisie sur le poste " + db::this_host() + " (claire)";
    }
    QString zoneOf(const QString& client) const {
        return mondrel.scalar("select clt_zone from strclient where clt_cod = ?", {client}).toString();
    }
    // The card of the clinic changed as the operator does, every question answered yes.
    QString changeOnCard(const char* box, const QString& value) {
        auto* w = new master::QV_cltges;
        windows.push_back(w);
        w->show();
        settle();
        auto* grid = find<ui::DataGrid>(w, QStringLiteral("DBGrid1"));
        for (int i = 0; i < grid->rowCountShown(); ++i)
            if (grid->valueAt(i, QStringLiteral("clt_cod")).toString() == QLatin1String("000100")) grid->setCurrentRecord(i);
        click(w, "CmdModifier");
        type_into(w, box, value);
        for (int i = 0; i < 6; ++i) messages->answer(ui::Answer::Yes);
        click(w, "cmdvalide");
        return messages->texts().join(QStringLiteral(" / "));
    }
    integration::RunContext zoneCodes(const QByteArray& text) const {
        const QString path = inst->data() + QStringLiteral("zones.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return signed_in_run(mondrel, path);
    }
    // A confirmation of the clinic typed and left by claire's desk: the key of its record.
    data::EntryKey storedConfirmation() {
        TypingDesk typist;
        const QString no = startTyping(typist);
        EXPECT_FALSE(no.isEmpty()) << typist.started().toStdString();
        EXPECT_EQ(typist.finish(), 0);
        return {data::entry_kinds::placement, no, confirmations::confirmations_file_zone(inst->data() + "cdekstr.mdb")};
    }
    // The record a gone workstation left of it: another host, three days old, no marker line.
    bool leaveGoneRecord(const data::EntryKey& key) const {
        return static_cast<bool>(data::record_entry_in_progress(inst->program(), "claire", key, "POSTE-Z", 4242,
                                                                QDateTime::currentSecsSinceEpoch() - 3 * 86400 - 120));
    }
    void endEveryRecord() const {
        for (const data::EntryInProgress& e : data::entries_in_progress(inst->program()))
            data::end_entry_in_progress(inst->program(), e);
    }
    // The zone codes run from the integration window, its file picked in its list.
    QString zoneCodesInWindow(const QByteArray& text) {
        zoneCodes(text);
        gv().typ_int = QStringLiteral("2");
        auto* w = new integration::QV_integration;
        windows.push_back(w);
        w->show();
        settle();
        find<integration::FileChoice>(w, QStringLiteral("Frame1"))->setFolder(inst->data());
        auto* list = find<QListWidget>(w, QStringLiteral("File1"));
        const auto items = list->findItems(QStringLiteral("zones.csv"), Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1);
        if (items.size() != 1) return {};
        list->scrollToItem(items.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
        settle();
        click(w, "cmdvalide_integration");
        settle();
        return QString();
    }
    // Tool 00 of the tool box, for zone KOD, picked in its lists and run from its frame.
    void zoneToolInWindow() {
        auto* w = new tools::QV_outils;
        windows.push_back(w);
        w->show();
        settle();
        const auto pick = [&](const char* name, const QString& start) {
            auto* box = find<QComboBox>(w, QString::fromLatin1(name));
            const int i = box->findText(start, Qt::MatchStartsWith);
            ASSERT_GE(i, 0) << "no line " << start.toStdString() << " in " << name;
            choose_entry(w, QString::fromLatin1(name), box->itemText(i));
        };
        pick("Combo1", QStringLiteral("00 - "));
        pick("Combo2", QStringLiteral("KOD "));
        click(w, "cmdval00");
        settle();
    }
    // A run's report is never saved to a file here.
    ScriptedPickers pickers;
};

TEST_F(HeldClientMove, EveryMovePathLeavesAClinicWhoseConfirmationIsTypedAtAnotherDeskWhereItIs) {
    struct Case {
        const char* name;
        const char* zone;  // the clinic's zone while the path runs
        // What the user or the run's report is told.
        std::function<QString()> path;
    };
    const std::vector<Case> cases = {
        {"card zone", "000", [this] { return changeOnCard("txtzone", "KOD"); }},
        {"card depot", "000", [this] { return changeOnCard("Txtcdsf", "102"); }},
        {"zone codes", "000",
         [this] {
             const integration::RunResult r =
                 integration::run_integration(QStringLiteral("2"), zoneCodes("code;nom;3;4;5;zone\n100;CLINIQUE DU PARC;;;;KOD\n"));
             EXPECT_TRUE(r.ok) << r.message.toStdString();
             return r.notices.join(QStringLiteral(" / "));
         }},
        // The clinic's zone written before its products are moved, as those runs find it.
        {"zone product move", "KOD",
         [this] {
             const integration::ZoneMoveResult r = integration::move_zone_products(
                 {mondrel, {gv().chemin_data, gv().chemin_app, gv().nom_ste, gv().user_profil}});
             EXPECT_TRUE(r.ran);
             EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
             return messages->texts().join(QStringLiteral(" / "));
         }},
        {"zone tool", "KOD",
         [this] {
             const tools::ZoneMoveResult r = tools::move_zone_products(gv().chemin_data, "KOD", gv().chemin_app);
             EXPECT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
             return r.heldClients.join(QStringLiteral(" / "));
         }},
    };
    TypingDesk desk;
    const QString no = startTyping(desk);
    ASSERT_FALSE(no.isEmpty()) << desk.started().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mondrel.execute("update strclient set clt_zone = ? where clt_cod = '000100'", {QString::fromLatin1(c.zone)});
        const UnitCensus before = unit_census(inst->data());
        const QStringList rows = move_census(inst->data());
        messages->clear();
        const QString told = c.path();
        EXPECT_NE(told.indexOf(heldText(no), 0, Qt::CaseInsensitive), -1) << told.toStdString();
        if (QLatin1String(c.name).startsWith(QLatin1String("card")))
            EXPECT_NE(told.indexOf("le dépôt et la zone du client 000100 ne sont pas modifiés"), -1) << told.toStdString();
        else
            EXPECT_NE(told.indexOf("le client 000100 n'a pas été déplacé : " + heldText(no)), -1) << told.toStdString();
        expect_only_these_changed(before, inst->data(), {});
        EXPECT_EQ(move_census(inst->data()), rows);
        closeWindows();
        // The typing desk goes on: its next line stands under its own header.
        EXPECT_EQ(desk.line(), "ok");
    }
    EXPECT_EQ(desk.finish(), 0);
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdel where fac_no = ? and fac_lg <> '000'", {no}).toInt(),
              static_cast<int>(cases.size()) + 1);
    // Once the desk has ended, the card moves the clinic and its confirmation with it.
    mondrel.execute("update strclient set clt_zone = '000' where clt_cod = '000100'");
    messages->clear();
    changeOnCard("txtzone", "KOD");
    EXPECT_EQ(zoneOf("000100"), "KOD") << messages->texts().join(" / ").toStdString();
    EXPECT_EQ(confirmations("KOD").scalar("select count(*) from strcdee where fac_no = ?", {no}).toInt(), 1);
}

// A record left by a workstation that is gone (another host, which left no marker line) holds a
// stored confirmation of the clinic: every move path stops on it as on a live desk, and an
// administrator is told its workstation, user, document and age and offered to end it. Ended,
// the card's change goes on and moves the clinic (its units and its confirmation with it); a
// run, which has passed over the clinic, says that running it again moves it. Another user at
// the card, or an administrator who keeps the record after a run, changes nothing: the record
// stays.
TEST_F(HeldClientMove, AGoneWorkstationsRecordOfTheClinicsConfirmationIsOfferedToAnAdministratorOnEveryMovePath) {
    const data::EntryKey key = storedConfirmation();
    const QString no = key.number;
    ASSERT_FALSE(no.isEmpty());
    struct Case {
        const char* name;
        const char* zone;  // the clinic's zone while the path runs
        bool card;         // the card's change, made by another user too; a run's offer is declined instead
        std::function<void()> path;
    };
    const std::vector<Case> cases = {
        {"zone codes", "000", false, [this] { zoneCodesInWindow("code;nom;3;4;5;zone\n100;CLINIQUE DU PARC;;;;KOD\n"); }},
        {"zone product move", "KOD", false,
         [this] {
             const integration::ZoneMoveResult r = integration::move_zone_products(
                 {mondrel, {gv().chemin_data, gv().chemin_app, gv().nom_ste, gv().user_profil}});
             EXPECT_TRUE(r.ran);
         }},
        {"zone tool", "KOD", false, [this] { zoneToolInWindow(); }},
        // The depot change first: the zone change then takes the clinic from its new depot.
        {"card depot", "000", true, [this] { changeOnCard("Txtcdsf", "102"); }},
        {"card zone", "000", true, [this] { changeOnCard("txtzone", "KOD"); }},
    };
    const QString refusal = "La confirmation " + no + " est en cours de saisie sur le poste POSTE-Z (claire)";
    const QString passedOver = "le client 000100 n'a pas été déplacé : la confirmation " + no +
                               " est en cours de saisie sur le poste POSTE-Z (claire)";
    const QString offer = "Au poste « POSTE-Z », en cours de saisie : La confirmation " + no + " (utilisateur claire, depuis 3 j";
    for (const Case& c : cases) {
        for (const bool administrator : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (administrator ? " (administrator)" : " (another user, or kept)"));
            mondrel.execute("update strclient set clt_zone = ? where clt_cod = '000100'", {QString::fromLatin1(c.zone)});
            ASSERT_TRUE(leaveGoneRecord(key));
            const QString depot = mondrel.scalar("select clt_dep from strclient where clt_cod = '000100'").toString();
            const UnitCensus before = unit_census(inst->data());
            const QStringList rows = move_census(inst->data());
            const bool asked = administrator || !c.card;
            const QString profile = gv().user_profil;
            if (c.card && !administrator) gv().user_profil = "VEND";
            QStringList said;
            {
                ReadingMessages reading(administrator ? ui::Answer::Yes : ui::Answer::No);
                c.path();
                said = reading.texts();
            }
            gv().user_profil = profile;
            const QString told = said.join(" / ");
            // Asked once, with what the record is, before anything else is said of it.
            EXPECT_EQ(std::count_if(said.begin(), said.end(), [&](const QString& t) { return t.startsWith(offer); }),
                      asked ? 1 : 0)
                << told.toStdString();
            const bool held = data::entry_held_elsewhere(inst->program(), key).has_value();
            EXPECT_EQ(held, !administrator);
            if (c.card && administrator) {
                // Ended: the card's change is made, the clinic's units with it and nothing else.
                EXPECT_EQ(told.indexOf(refusal), -1) << told.toStdString();
                const UnitCensus after = unit_census(inst->data());
                EXPECT_EQ(after.doubled(), QStringList());
                EXPECT_EQ(after.lostSince(before), QStringList());
                // The clinic's units: those of its depot and those naming it (the one placed under
                // its confirmation).
                const QStringList changed = after.changedKeys(before);
                EXPECT_FALSE(changed.isEmpty());
                for (const QString& k : changed) {
                    const QString owner = before.owners.value(k);
                    EXPECT_TRUE(owner.startsWith(depot + "/") || owner.endsWith("/000100")) << k.toStdString() << " " << owner.toStdString();
                }
                if (QLatin1String(c.name) == QLatin1String("card depot")) {
                    EXPECT_EQ(mondrel.scalar("select clt_dep from strclient where clt_cod = '000100'").toString(), "102");
                    EXPECT_EQ(confirmations().scalar("select fac_dep from strcdee where fac_no = ?", {no}).toString(), "102");
                } else {
                    EXPECT_EQ(zoneOf("000100"), "KOD");
                    EXPECT_EQ(confirmations("KOD").scalar("select count(*) from strcdee where fac_no = ?", {no}).toInt(), 1);
                    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee where fac_no = ?", {no}).toInt(), 0);
                }
            } else {
                // The clinic passed over or the change refused: nothing of it moved.
                EXPECT_NE(told.indexOf(c.card ? refusal + " : le dépôt et la zone du client 000100 ne sont pas modifiés"
                                              : passedOver),
                          -1)
                    << told.toStdString();
                expect_only_these_changed(before, inst->data(), {});
                EXPECT_EQ(move_census(inst->data()), rows);
                EXPECT_EQ(zoneOf("000100"), QString::fromLatin1(c.zone));
                // A run whose record was ended says that running it again moves the clinic.
                EXPECT_EQ(told.contains("relancez-le pour les déplacer"), administrator) << told.toStdString();
            }
            closeWindows();
            endEveryRecord();
        }
    }
}

// A gone workstation's record that appears after the card's zone change was planned (its
// notice shown) is caught in the move's transaction: an administrator who ends it has the
// change made all the same; one who keeps it has nothing moved.
TEST_F(HeldClientMove, AGoneWorkstationsRecordCaughtInTheCardsTransactionIsOfferedThere) {
    const data::EntryKey key = storedConfirmation();
    const QString no = key.number;
    ASSERT_FALSE(no.isEmpty());
    for (const ui::Answer offer : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(offer == ui::Answer::Yes ? "ended" : "kept");
        const UnitCensus before = unit_census(inst->data());
        const QStringList rows = move_census(inst->data());
        QStringList said;
        {
            ReadingMessages reading(offer, QStringLiteral("il y a "), [&] {
                ASSERT_TRUE(leaveGoneRecord(key));
            });
            changeOnCard("txtzone", "KOD");
            said = reading.texts();
        }
        const QString told = said.join(" / ");
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                [](const QString& t) { return t.startsWith(QStringLiteral("Au poste « POSTE-Z »")); }),
                  1)
            << told.toStdString();
        EXPECT_EQ(data::entry_held_elsewhere(inst->program(), key).has_value(), offer == ui::Answer::No);
        if (offer == ui::Answer::No) {
            EXPECT_NE(told.indexOf("La confirmation " + no + " est en cours de saisie sur le poste POSTE-Z (claire) : le "
                                   "dépôt et la zone du client 000100 ne sont pas modifiés"),
                      -1)
                << told.toStdString();
            EXPECT_EQ(zoneOf("000100"), "000");
            expect_only_these_changed(before, inst->data(), {});
            EXPECT_EQ(move_census(inst->data()), rows);
        } else {
            EXPECT_EQ(zoneOf("000100"), "KOD") << told.toStdString();
            EXPECT_EQ(confirmations("KOD").scalar("select count(*) from strcdee where fac_no = ?", {no}).toInt(), 1);
            expect_one_unit_one_place(before, inst->data());
        }
        closeWindows();
        endEveryRecord();
    }
}

// Every kind of the clinic's documents held at another desk stops its depot change: a delivery
// or transfer note, an invoice, a credit note, a proforma or an order in entry, and a stored
// invoice or confirmation opened for change (the confirmation's depot stays the one it was
// opened with). Once the desk has ended, the same change goes through and gives
// the confirmation its new depot.
TEST_F(HeldClientMove, EveryKindOfTheClinicsDocumentsHeldAtAnotherDeskStopsItsDepotChange) {
    TypingDesk typist;
    const QString stored = startTyping(typist);
    ASSERT_FALSE(stored.isEmpty()) << typist.started().toStdString();
    ASSERT_EQ(typist.finish(), 0);
    // A stored invoice of the clinic, made and left by a desk of its own.
    QString invoice;
    {
        EntryDesk maker;
        invoice = maker.enter(inst->program(), "claire", inst->data(), "000100", "CLINIQUE DU PARC", "16/03/2026", "FAC");
        ASSERT_FALSE(invoice.isEmpty());
        ASSERT_EQ(maker.finish(), 0);
    }
    struct Case {
        const char* name;
        const char* noun;
        std::function<QString(EntryDesk&)> hold;
        bool typing = true;  // a document in entry, which takes one more line once the change is refused
    };
    const auto entered = [this](const char* kind) {
        return [this, kind](EntryDesk& d) {
            return d.enter(inst->program(), "claire", inst->data(), "000100", "CLINIQUE DU PARC", "16/03/2026",
                           QString::fromLatin1(kind));
        };
    };
    const std::vector<Case> cases = {
        {"delivery note", "Le bon de livraison ", entered("LIV")},
        {"invoice", "La facture ", entered("FAC")},
        {"credit note", "L'avoir ", entered("AVO")},
        {"transfer note", "Le bon de transfert ", entered("BTR")},
        {"proforma", "La proforma ", entered("DEV")},
        {"order", "La commande ", entered("CDE")},
        {"stored invoice", "La facture ",
         [&](EntryDesk& d) { return d.hold(inst->program(), "claire", invoice) ? invoice : QString(); }, false},
        {"stored confirmation", "La confirmation ",
         [&](EntryDesk& d) { return d.hold(inst->program(), "claire", stored, 0, "CDP") ? stored : QString(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryDesk desk;
        const QString no = c.hold(desk);
        ASSERT_FALSE(no.isEmpty());
        const UnitCensus before = unit_census(inst->data());
        const QStringList rows = move_census(inst->data());
        messages->clear();
        const QString told = changeOnCard("Txtcdsf", "102");
        EXPECT_NE(told.indexOf(QString::fromUtf8(c.noun) + no + " est en cours de saisie sur le poste " + db::this_host() +
                               " (claire) : le dépôt et la zone du client 000100 ne sont pas modifiés"),
                  -1)
            << told.toStdString();
        EXPECT_EQ(mondrel.scalar("select clt_dep from strclient where clt_cod = '000100'").toString(), "101");
        EXPECT_EQ(confirmations().scalar("select fac_dep from strcdee where fac_no = ?", {stored}).toString(), "101");
        expect_only_these_changed(before, inst->data(), {});
        EXPECT_EQ(move_census(inst->data()), rows);
        closeWindows();
        if (c.typing) {
            EXPECT_EQ(desk.line(), "ok");
        }
        EXPECT_EQ(desk.finish(), 0);
    }
    messages->clear();
    changeOnCard("Txtcdsf", "102");
    EXPECT_EQ(mondrel.scalar("select clt_dep from strclient where clt_cod = '000100'").toString(), "102")
        << messages->texts().join(" / ").toStdString();
    EXPECT_EQ(confirmations().scalar("select fac_dep from strcdee where fac_no = ?", {stored}).toString(), "102");
}

// A window of this very process typing the clinic's confirmation holds it as a second desk
// does: the card's zone and depot change and the zone codes leave the clinic where it is, and
// the window goes on typing under its own header.
TEST_F(HeldClientMove, AConfirmationTypedInAWindowOfThisProcessStopsTheClinicsMoveToo) {
    QV_gespose* w = open();
    enterHeader(w);
    enterLine(w, "IMP100", 0, "1");
    const QString no =
        confirmations().scalar("select fac_no from strcdee where fac_clt = '000100' order by rowid desc limit 1").toString();
    ASSERT_FALSE(no.isEmpty()) << messages->texts().join(" / ").toStdString();
    struct Case {
        const char* name;
        std::function<QString()> path;
    };
    const std::vector<Case> cases = {
        {"card zone", [this] { return changeOnCard("txtzone", "KOD"); }},
        {"card depot", [this] { return changeOnCard("Txtcdsf", "102"); }},
        {"zone codes",
         [this] {
             const integration::RunResult r =
                 integration::run_integration(QStringLiteral("2"), zoneCodes("code;nom;3;4;5;zone\n100;CLINIQUE DU PARC;;;;KOD\n"));
             EXPECT_TRUE(r.ok) << r.message.toStdString();
             return r.notices.join(QStringLiteral(" / "));
         }},
    };
    int lines = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitCensus before = unit_census(inst->data());
        const QStringList rows = move_census(inst->data());
        messages->clear();
        const QString told = c.path();
        EXPECT_NE(told.indexOf("la confirmation " + no + " est en cours de saisie sur le poste " + db::this_host(), 0,
                              Qt::CaseInsensitive),
                  -1)
            << told.toStdString();
        EXPECT_EQ(zoneOf("000100"), "000");
        EXPECT_EQ(mondrel.scalar("select clt_dep from strclient where clt_cod = '000100'").toString(), "101");
        expect_only_these_changed(before, inst->data(), {});
        EXPECT_EQ(move_census(inst->data()), rows);
        // The card is closed; the confirmation's window goes on under its own header.
        for (auto& p : windows)
            if (p && p != w) delete p.data();
        settle();
        enterLine(w, "IMP100", 0, "1");
        EXPECT_EQ(confirmations().scalar("select count(*) from strcdel where fac_no = ? and fac_lg <> '000'", {no}).toInt(),
                  ++lines)
            << messages->texts().join(" / ").toStdString();
    }
}

// The hold appears after the move was planned and its notice shown, before its transaction:
// the card's transaction, the zone codes', the zone product move's and the zone tool's refuse or pass
// over the clinic, and nothing is written.
TEST_F(HeldClientMove, ADeskThatBeginsBetweenThePlanAndTheTransactionIsCaughtThere) {
    struct Case {
        const char* name;
        const char* zone;
        const char* notice;  // the message between the plan and the transaction ("" : the run's own hook)
        std::function<QString(const std::function<void()>&)> path;
    };
    const std::vector<Case> cases = {
        {"card zone", "000", "il y a ",
         [this](const std::function<void()>&) { return changeOnCard("txtzone", "KOD"); }},
        {"zone codes", "000", "",
         [this](const std::function<void()>& turn) {
             integration::RunContext c = zoneCodes("code;nom;3;4;5;zone\n100;CLINIQUE DU PARC;;;;KOD\n");
             c.beforeTransaction = turn;
             const integration::RunResult r = integration::run_integration(QStringLiteral("2"), c);
             EXPECT_TRUE(r.ok) << r.message.toStdString();
             return r.notices.join(QStringLiteral(" / "));
         }},
        {"zone product move", "KOD", "KOD : ",
         [this](const std::function<void()>&) {
             const integration::ZoneMoveResult r = integration::move_zone_products(
                 {mondrel, {gv().chemin_data, gv().chemin_app, gv().nom_ste, gv().user_profil}});
             return r.error + " / " + messages->texts().join(QStringLiteral(" / "));
         }},
        // The tool's progress window opens once the zone's clients are counted, before its transaction.
        {"zone tool", "KOD", "",
         [](const std::function<void()>& turn) {
             bool turned = false;
             ui::set_progress_observer([&](const QString& title, int, int) {
                 if (!turned && title == QStringLiteral("Déplacement des produits")) {
                     turned = true;
                     turn();
                 }
             });
             const tools::ZoneMoveResult r = tools::move_zone_products(gv().chemin_data, "KOD", gv().chemin_app);
             ui::set_progress_observer({});
             return r.refusal;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mondrel.execute("update strclient set clt_zone = ? where clt_cod = '000100'", {QString::fromLatin1(c.zone)});
        TypingDesk desk;
        QString no;
        UnitCensus before;
        QStringList rows;
        const std::function<void()> turn = [&] {
            no = startTyping(desk);
            before = unit_census(inst->data());
            rows = move_census(inst->data());
        };
        QString told;
        {
            HookedMessages hooked(QString::fromLatin1(c.notice), *c.notice ? turn : std::function<void()>{});
            for (int i = 0; i < 6; ++i) hooked.answer(ui::Answer::Yes);
            told = c.path(turn);
            told += " / " + hooked.texts().join(QStringLiteral(" / "));
        }
        ASSERT_FALSE(no.isEmpty()) << desk.started().toStdString() << " " << told.toStdString();
        EXPECT_NE(told.indexOf(heldText(no), 0, Qt::CaseInsensitive), -1) << told.toStdString();
        EXPECT_EQ(zoneOf("000100"), QString::fromLatin1(c.zone));
        expect_only_these_changed(before, inst->data(), {});
        EXPECT_EQ(move_census(inst->data()), rows);
        closeWindows();
        EXPECT_EQ(desk.line(), "ok");
        EXPECT_EQ(desk.finish(), 0);
    }
}

}  // namespace
}  // namespace kv::test::pose
