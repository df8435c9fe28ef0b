// The user and profile administration window, driven as an administrator does.
#include "platform/secret/password.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_connexion.h"
#include "shell/QV_variable.h"
#include "shell/connexion_rules.h"
#include "tests/support/support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <optional>
#include <gtest/gtest.h>

using kv::shell::QV_connexion;
using kv::ui::DataGrid;
namespace msg = kv::shell::connexion::msg;
namespace t = kv::test;

namespace {

// Holds no "#", so no code can be read from it. The first zone below does hold one and gives "X",
// which is stored as a value.
const QString kFirstProfile = QStringLiteral("00000 - Choisir un profil");
const QString kFirstZone = QStringLiteral("X # Choisir une zone");

// Drives the window through its controls' object names, then reads the tables back to see what was
// written. The installation starts with one account, admin, and two profiles, ADMIN and SUPER; the
// row counts expected in the tests build on these.
class ConnexionWindow : public ::testing::Test {
protected:
    // The context is reset before the sign-in, which sets up the session that the window checks.
    // The message recorder is in place before any window can open a box.
    void SetUp() override {
        t::reset_context();
        messages_.emplace();
        inst_ = std::make_unique<t::Installation>();
        inst_->signIn();
    }
    // The window goes while the installation and the recorder still exist. If it has already
    // closed and been released, the pointer is null and the delete does nothing. The flush then
    // runs deletions still pending.
    void TearDown() override {
        delete w_.data();
        flush();
    }

    // A new script: no message recorded, no answer left over.
    void script() {
        // The old recorder is destroyed before the new one is built, so two never exist at once.
        messages_.reset();
        messages_.emplace();
    }

    // Objects released with deleteLater are destroyed only when their DeferredDelete event is
    // delivered. No event loop runs in these tests, so the events are sent by hand; the null
    // receiver means every object.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Overwrites the pointer without deleting what it held, so a test that opens a second window
    // must first see closed() return true.
    QV_connexion* open() {
        w_ = new QV_connexion;
        w_->show();
        return w_;
    }
    // Whether the window is gone (closed and released).
    bool closed() {
        // Without the flush a window that has closed but still awaits deletion would count as
        // open. A merely hidden window does count as open.
        flush();
        return w_.isNull();
    }

    kv::db::Database users() const { return inst_->open(QStringLiteral("droits_users.mdb")); }
    int count(const QString& table) const {
        // A placeholder cannot stand for a table name, so it is joined into the SQL text; pass
        // only fixed names.
        return users().scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
    // One field of every row of a table, in insertion order.
    QStringList column(const QString& table, const QString& field) const {
        QStringList out;
        // The Database returned by users() is a temporary that is gone once this statement ends,
        // so the loop relies on the recordset alone.
        auto rs = users().openRecordset(QStringLiteral("select %1 from %2 order by rowid").arg(field, table));
        for (; !rs.eof(); rs.moveNext()) out << rs.text(field);
        return out;
    }
    // Writes to strparam in mondrel.mdb, not to the strparam of accounts in droits_users.mdb, so
    // zones never change count("strparam"). The list argument goes into cod_par; the zone choice
    // reads the rows under "Z".
    void addZone(const QString& list, const QString& code, const QString& label) {
        inst_->open(QStringLiteral("mondrel.mdb"))
            .execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                     {list, code, label});
    }
    // Inserts the row directly, past the window's checks, so a test can have two equal logins or a
    // profile code in lower case. It names a folder in par_dossier but does not create it.
    void addAccountRow(const QString& login, const QString& name, const QString& profile) {
        users().execute(QStringLiteral("insert into strparam (par_login, par_lib, par_pwd, par_dossier, "
                                       "par_abr, par_profil) values (?, ?, ?, ?, 'USR', ?)"),
                        {login, name, kv::secret::hash_password(QStringLiteral("pw")), login, profile});
    }

    DataGrid* grid(const QString& name) { return t::find<DataGrid>(w_, name); }
    // Reads what the grid displays, in display order, which may be fewer rows than the table
    // holds. Fields go by their database name, not their caption.
    QStringList shown(const QString& gridName, const QString& field) {
        QStringList out;
        DataGrid* g = grid(gridName);
        for (int r = 0; r < g->rowCountShown(); ++r) out << g->valueAt(r, field).toString();
        return out;
    }
    // Takes the first row that matches, so choose a field whose value is unique in the grid. A
    // failed ASSERT_GE leaves only this helper; the calling test goes on with the earlier
    // selection.
    void select(const QString& gridName, const QString& field, const QString& value) {
        const int row = shown(gridName, field).indexOf(value);
        ASSERT_GE(row, 0) << value.toStdString();
        grid(gridName)->setCurrentRecord(row);
    }
    QStringList items(const QString& comboName) {
        QStringList out;
        auto* c = t::find<QComboBox>(w_, comboName);
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // isHidden() reads the frame's own state, whereas isVisible() would also be false whenever the
    // window itself is not shown.
    bool frameOpen(const QString& name) { return !t::find<QGroupBox>(w_, name)->isHidden(); }
    QString text(const QString& name) { return t::find<QLineEdit>(w_, name)->text(); }

    // Opens the account entry and fills it; profile is the combo's text.
    void typeAccount(const QString& login, const QString& profile,
                     const QString& folder = QStringLiteral("dossier"),
                     const QString& abbreviation = QStringLiteral("USR")) {
        // The click comes first because opening the entry clears its fields. Nothing is saved
        // here: the test presses cmdval_hab itself, after changing whatever it needs.
        t::click(w_, "cmdajout_hab");
        t::type_into(w_, "txt_login", login);
        t::type_into(w_, "txt_pwd", QStringLiteral("Secret1"));
        t::type_into(w_, "txt_lib", login + QStringLiteral(" nom"));
        t::type_into(w_, "txt_dossier", folder);
        t::type_into(w_, "txt_abr", abbreviation);
        t::type_into(w_, "Combo1", profile);
    }
    // Leaves the rights and the zone as the opening sets them: every right on "Oui" and the first
    // zone chosen. The test changes them before it presses cmdval_profil.
    void typeProfile(const QString& code, const QString& label = QStringLiteral("Commercial")) {
        t::click(w_, "cmdajout_profil");
        t::type_into(w_, "txt_cod_profil", code);
        t::type_into(w_, "txt_lib_profil", label);
    }

    // Members are destroyed in reverse order, so the installation, declared first, outlives the
    // recorder.
    std::unique_ptr<t::Installation> inst_;
    std::optional<t::ScriptedMessages> messages_;
    // Does not own the window. It turns null when the window is destroyed, which closed() and
    // TearDown rely on.
    QPointer<QV_connexion> w_;
};

TEST_F(ConnexionWindow, LoadShowsEveryListAndNoPassword) {
    open();
    EXPECT_EQ(w_->objectName(), "QV_connexion");
    EXPECT_EQ(w_->windowTitle(), "Gestion des Habilitations gérées par le logiciel");
    EXPECT_TRUE(w_->isVisible());
    EXPECT_FALSE(frameOpen("Frame6"));
    EXPECT_FALSE(frameOpen("Frame11"));
    EXPECT_EQ(shown("DBGrid1", "profil_code"), QStringList({"ADMIN", "SUPER"}));
    EXPECT_EQ(shown("DBGrid2", "par_login"), QStringList({"admin"}));
    EXPECT_EQ(shown("DBGrid3", "droit_code"), QStringList({"D1", "D2", "D3", "D4", "D5", "D6"}));
    // The place in this array gives the right: DBGrid7 shows D1 and DBGrid14 shows D6. The numbers
    // 11 and 12 are skipped. The Option buttons follow the same numbering, so Option9 belongs to
    // D3.
    const char* single[] = {"DBGrid7", "DBGrid8", "DBGrid9", "DBGrid10", "DBGrid13", "DBGrid14"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shown(single[i], "droit_code"), QStringList{QStringLiteral("D%1").arg(i + 1)}) << single[i];

    QStringList captions;
    for (const auto& c : grid("DBGrid2")->columns()) captions << c.caption;
    EXPECT_EQ(captions, QStringList({"Identifiant", "Nom de l'utilisateur", "Dossier privé",
                                     "Abréviation", "le profil"}));
    // Checking the captions is not enough: a field without a column would still put the password
    // hashes in the grid's data.
    EXPECT_FALSE(grid("DBGrid2")->recordset().hasField("par_pwd"));
    EXPECT_TRUE(messages_->texts().isEmpty()) << messages_->texts().join("|").toStdString();
}

TEST_F(ConnexionWindow, ControlsHaveTheirLimitsAndCaptions) {
    open();
    // These limits cover the line edits only. Combo1 is editable, so a longer profile code can
    // still come from there, as "ABCDEF # long" does in the refusal test.
    const std::pair<const char*, int> limits[] = {{"txt_login", 10}, {"txt_pwd", 10},
                                                  {"txt_lib", 50},   {"txt_dossier", 20},
                                                  {"txt_abr", 3},    {"txt_cod_profil", 5},
                                                  {"txt_lib_profil", 20}};
    for (const auto& [name, max] : limits) EXPECT_EQ(t::find<QLineEdit>(w_, name)->maxLength(), max) << name;
    EXPECT_EQ(t::find<QLineEdit>(w_, "txt_pwd")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(t::find<QLineEdit>(w_, "txt_chemin")->isEnabled());
    EXPECT_TRUE(t::find<QComboBox>(w_, "Combo1")->isEditable());
    EXPECT_TRUE(t::find<QComboBox>(w_, "Combo2")->isEditable());
    for (int n : {7, 8, 9, 10, 13, 14}) {
        EXPECT_EQ(t::find<QRadioButton>(w_, QStringLiteral("Option%1_0").arg(n))->text(), "Oui");
        EXPECT_EQ(t::find<QRadioButton>(w_, QStringLiteral("Option%1_1").arg(n))->text(), "Non");
    }
    QStringList labels;
    for (auto* l : w_->findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains("De nouveaux droits pourront être paramétrés par le service support"));
}

TEST_F(ConnexionWindow, ProfileChoiceListsEveryProfileButAdmin) {
    inst_->addProfile("COM");
    inst_->addProfile("ABC");
    open();
    // Left in the field before the entry opens, to prove that opening it clears the text.
    t::type_into(w_, "txt_login", "reste");
    t::click(w_, "cmdajout_hab");
    EXPECT_TRUE(frameOpen("Frame6"));
    EXPECT_EQ(text("txt_login"), "");
    EXPECT_EQ(text("txt_chemin"), kv::gv().racine_user);
    // COM was added before ABC but is listed after it, so the order is by code. ADMIN is left out
    // although the profile grid shows it.
    EXPECT_EQ(items("Combo1"), QStringList({kFirstProfile, "ABC # ABC", "COM # COM", "SUPER # Super User"}));
    EXPECT_EQ(t::find<QComboBox>(w_, "Combo1")->currentText(), kFirstProfile);
}

TEST_F(ConnexionWindow, NoProfileChosenSavesNothing) {
    open();
    typeAccount("jdupont", kFirstProfile);
    t::click(w_, "cmdval_hab");
    // The untouched first entry has a message of its own. Other text without "#", such as "SUPER
    // sans code", ends in the general error report instead.
    EXPECT_EQ(messages_->texts(), QStringList{msg::ChooseProfile});
    EXPECT_EQ(count("strparam"), 1);
    EXPECT_TRUE(frameOpen("Frame6"));
    EXPECT_EQ(text("txt_login"), "jdupont");
}

TEST_F(ConnexionWindow, AccountIsSavedWithAHashAndADuplicateLoginIsASecondRow) {
    open();
    // The second round repeats the first exactly, folder included, and must be accepted without a
    // message.
    for (int i = 0; i < 2; ++i) {
        typeAccount("jdupont", "SUPER # Super User");
        t::click(w_, "cmdval_hab");
        EXPECT_FALSE(frameOpen("Frame6"));
    }
    EXPECT_TRUE(messages_->texts().isEmpty()) << messages_->texts().join("|").toStdString();
    auto rs = users().openRecordset("select * from strparam where par_login = ? order by rowid", {"jdupont"});
    ASSERT_EQ(rs.recordCount(), 2);
    // A recordset opens on its first row and is not moved here, so these fields are those of the
    // older of the two accounts.
    EXPECT_EQ(rs.text("par_lib"), "jdupont nom");
    EXPECT_EQ(rs.text("par_dossier"), "dossier");
    EXPECT_EQ(rs.text("par_abr"), "USR");
    EXPECT_EQ(rs.text("par_profil"), "SUPER");
    EXPECT_NE(rs.text("par_pwd"), "Secret1");
    EXPECT_TRUE(kv::secret::is_hash(rs.text("par_pwd")));
    // The password was typed as "Secret1". It must also match in capitals, so letter case does not
    // count.
    EXPECT_TRUE(kv::secret::verify_password(rs.text("par_pwd"), "SECRET1"));
    EXPECT_EQ(shown("DBGrid2", "par_login"), QStringList({"admin", "jdupont", "jdupont"}));
}

TEST_F(ConnexionWindow, TypedProfileTextGivesItsLeadingCode) {
    open();
    typeAccount("libre", "ZZ # pas dans la liste", "libre", "Z9");  // not looked up
    t::click(w_, "cmdval_hab");
    EXPECT_TRUE(messages_->texts().isEmpty()) << messages_->texts().join("|").toStdString();
    // In "ZZ # pas dans la liste" the "#" is at index 3, so two characters are kept. "ZZ" is
    // stored although strprofil has no such row.
    EXPECT_EQ(column("strparam", "par_profil"), QStringList({"ADMIN", "ZZ"}));
    EXPECT_EQ(column("strparam", "par_dossier"), QStringList({"admin", "libre"}));
}

// A refusal, by the window or by the table, writes nothing and keeps the entry as typed.
TEST_F(ConnexionWindow, RefusedAccountKeepsTheEntryOpen) {
    // Each row breaks one rule and keeps the other two fields valid, so the message can only come
    // from that rule.
    struct Case {
        const char* folder;
        const char* abbreviation;
        const char* profile;
        QString message;  // empty: an error report
    } cases[] = {
        {"", "USR", "SUPER # x", msg::BadFolder},
        {"  ", "USR", "SUPER # x", msg::BadFolder},
        {"a/b", "USR", "SUPER # x", msg::BadFolder},
        {"a\\b", "USR", "SUPER # x", msg::BadFolder},
        {".", "USR", "SUPER # x", msg::BadFolder},
        {"..", "USR", "SUPER # x", msg::BadFolder},
        {"ok", "", "SUPER # x", msg::BadAbbreviation},
        {"ok", "us", "SUPER # x", msg::BadAbbreviation},
        {"ok", "A-B", "SUPER # x", msg::BadAbbreviation},
        {"ok", "É", "SUPER # x", msg::BadAbbreviation},
        {"ok", "USR", "SUPER sans code", {}},  // no "#": no code
        {"ok", "USR", "A#", {}},               // an empty code, refused by the table
        {"ok", "USR", "ABCDEF # long", {}},    // a code longer than its field
    };
    open();
    // From the second row on, the entry is still open after the previous refusal; typeAccount
    // presses the add button again and refills it. The new script makes the count of one message
    // apply to this row alone.
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.folder) + " " + k.abbreviation + " " + k.profile);
        script();
        typeAccount("refus", QString::fromUtf8(k.profile), QString::fromUtf8(k.folder),
                    QString::fromUtf8(k.abbreviation));
        t::click(w_, "cmdval_hab");
        ASSERT_EQ(messages_->texts().size(), 1) << messages_->texts().join("|").toStdString();
        // The general report is matched by its opening words only, since the rest depends on the
        // error raised.
        if (!k.message.isEmpty()) EXPECT_EQ(messages_->last(), k.message);
        else EXPECT_TRUE(messages_->last().startsWith("L'erreur suivante s'est produite")) << messages_->last().toStdString();
        EXPECT_EQ(count("strparam"), 1);
        EXPECT_TRUE(frameOpen("Frame6"));
        // The folder of two spaces must come back as two spaces: the refusal does not trim what
        // was typed.
        EXPECT_EQ(text("txt_dossier"), QString::fromUtf8(k.folder));
    }
    // A row refused by the table made no folder either.
    EXPECT_FALSE(QDir(inst_->users()).exists("ok"));
}

// A new account can sign in at once: its folder holds the same work databases and templates
// as the folder the installer made for the administrator.
TEST_F(ConnexionWindow, NewAccountGetsItsWorkFolder) {
    open();
    typeAccount("claire", "SUPER # Super User", "claire", "CLA");
    t::click(w_, "cmdval_hab");
    EXPECT_TRUE(messages_->texts().isEmpty()) << messages_->texts().join("|").toStdString();
    const QStringList admin = QDir(inst_->users() + "admin").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // Two empty lists would compare equal, so an administrator's folder without entries must fail
    // here. The comparison covers names only, not the contents of the files.
    ASSERT_FALSE(admin.isEmpty());
    EXPECT_EQ(QDir(inst_->users() + "claire").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), admin);
}

TEST_F(ConnexionWindow, LowerCaseExistingProfileCodeIsRefused) {
    // COM makes the narrowing visible: it stays in strprofil, yet it is missing from both the grid
    // and the Combo1 choice after the lookup.
    inst_->addProfile("COM");
    open();
    typeProfile("super");
    t::click(w_, "cmdval_profil");
    EXPECT_EQ(messages_->texts(), QStringList{msg::ProfileExists});
    // The code was typed as "super". It is put in capitals before the lookup, and the field shows
    // the result.
    EXPECT_EQ(text("txt_cod_profil"), "SUPER");
    EXPECT_TRUE(frameOpen("Frame11"));
    EXPECT_EQ(count("strprofil"), 3);
    // The profile list shows the lookup, and a new account's choice comes from it.
    EXPECT_EQ(shown("DBGrid1", "profil_code"), QStringList{"SUPER"});
    t::click(w_, "cmdajout_hab");
    EXPECT_EQ(items("Combo1"), QStringList({kFirstProfile, "SUPER # Super User"}));
}

TEST_F(ConnexionWindow, ProfileWithAnEmptyLabelIsRefusedByTheTable) {
    open();
    typeProfile("VIDE", "");
    t::click(w_, "cmdval_profil");
    ASSERT_EQ(messages_->texts().size(), 1);
    // The window has no message of its own for an empty label. The insert fails and the general
    // report is shown.
    EXPECT_TRUE(messages_->last().startsWith("L'erreur suivante s'est produite"));
    EXPECT_EQ(count("strprofil"), 2);
    EXPECT_TRUE(frameOpen("Frame11"));
}

TEST_F(ConnexionWindow, ZoneRestrictionFollowsRightD1) {
    // SUD goes in before NRD, so a list in code order differs from insertion order. The "Q" row
    // must not appear in the zone choice.
    addZone("Z", "SUD", "Sud");
    addZone("Z", "NRD", "Nord");
    addZone("Q", "QQQ", "autre liste");
    // With D1 on "Non" the stored zone is "X" whatever the combo says, which is why the first row
    // picks another zone. With D1 on "Oui" the code comes from the text: the "#" of "X # Choisir
    // une zone" is at index 2 and gives "X", that of "NRD # Nord" at 4 gives "NRD".
    struct Case {
        bool d1;
        QString zone;  // combo text
        QString d0;
    } cases[] = {
        {false, "NRD # Nord", "X"},
        {true, kFirstZone, "X"},
        {true, "NRD # Nord", "NRD"},
    };
    open();
    int n = 0;
    for (const auto& k : cases) {
        // A new code each round, P1 to P3, because the earlier profiles stay in the table and an
        // existing code is refused.
        const QString code = QStringLiteral("P%1").arg(++n);
        SCOPED_TRACE(code.toStdString());
        typeProfile(code);
        EXPECT_EQ(items("Combo2"), QStringList({kFirstZone, "NRD # Nord", "SUD # Sud"}));
        EXPECT_EQ(t::find<QComboBox>(w_, "Combo2")->currentText(), kFirstZone);
        // Only the "Non" case clicks. The next round counts on the new entry putting D1 back to
        // "Oui".
        if (!k.d1) t::click(w_, "Option7_1");
        t::click(w_, "Option9_1");  // D3 Non, the others Oui
        t::type_into(w_, "Combo2", k.zone);
        t::click(w_, "cmdval_profil");
        EXPECT_FALSE(frameOpen("Frame11"));
        auto rs = users().openRecordset("select * from strprofil where profil_code = ?", {code});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text("profil_lib"), "Commercial");
        EXPECT_EQ(rs.text("profil_d1"), k.d1 ? "O" : "N");
        EXPECT_EQ(rs.text("profil_d0"), k.d0);
        // D2 to D6 are joined in order, so the "N" in second place is D3, the one switched off
        // above.
        EXPECT_EQ(rs.text("profil_d2") + rs.text("profil_d3") + rs.text("profil_d4") +
                      rs.text("profil_d5") + rs.text("profil_d6"),
                  "ONOOO");
    }
    EXPECT_TRUE(messages_->texts().isEmpty()) << messages_->texts().join("|").toStdString();
}

TEST_F(ConnexionWindow, NewProfileEntryStartsAllYes) {
    open();
    typeProfile("P1");
    // Sets D2 to "Non" and then abandons the entry. Neither that choice nor the code P1 may reach
    // the next one.
    t::click(w_, "Option8_1");
    t::click(w_, "cmdabd_profil");
    EXPECT_FALSE(frameOpen("Frame11"));
    t::click(w_, "cmdajout_profil");
    EXPECT_EQ(text("txt_cod_profil"), "");
    for (int n : {7, 8, 9, 10, 13, 14})
        EXPECT_TRUE(t::find<QRadioButton>(w_, QStringLiteral("Option%1_0").arg(n))->isChecked()) << n;
}

TEST_F(ConnexionWindow, EmptyZoneListOffersOnlyAllZones) {
    // The zone table then has a row, but none in the list that Combo2 reads.
    addZone("Q", "QQQ", "autre liste");
    open();
    t::click(w_, "cmdajout_profil");
    EXPECT_EQ(items("Combo2"), QStringList{kFirstZone});
}

TEST_F(ConnexionWindow, ProtectedRowsAreNotDeleted) {
    struct Case {
        const char* grid;
        const char* field;
        const char* value;
        const char* button;
    } cases[] = {
        {"DBGrid2", "par_login", "admin", "CmdSupprime_hab"},
        {"DBGrid1", "profil_code", "SUPER", "CmdSupprime_profil"},
        {"DBGrid1", "profil_code", "ADMIN", "CmdSupprime_profil"},
    };
    open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value);
        script();
        // If the window did ask, this Yes would let the deletion go on, and the message and the
        // row counts would both show it.
        messages_->answer(kv::ui::Answer::Yes);  // never asked
        select(k.grid, k.field, k.value);
        t::click(w_, k.button);
        EXPECT_EQ(messages_->texts(), QStringList{msg::CannotDelete});
        EXPECT_EQ(count("strparam"), 1);
        EXPECT_EQ(count("strprofil"), 2);
    }
}

TEST_F(ConnexionWindow, ProfileInUseShowsItsAccounts) {
    inst_->addProfile("COM");
    addAccountRow("vendeur1", "Un", "COM");
    addAccountRow("autre", "Trois", "SUPER");
    // The code is in lower case and must still count as a use of COM.
    addAccountRow("vendeur2", "Deux", "com");
    open();
    select("DBGrid1", "profil_code", "COM");
    t::click(w_, "CmdSupprime_profil");
    EXPECT_EQ(messages_->texts(), QStringList{msg::ProfileInUse});
    // The refusal narrows the account grid to the accounts that hold the profile, so "autre" is
    // gone. The logins are sorted because the display order is not what is tested here.
    QStringList logins = shown("DBGrid2", "par_login");
    logins.sort();
    EXPECT_EQ(logins, QStringList({"vendeur1", "vendeur2"}));
    EXPECT_EQ(count("strprofil"), 3);
}

TEST_F(ConnexionWindow, AnswerNoDeletesNothingAndReloads) {
    inst_->addProfile("COM");
    // Holds SUPER, not COM: with an account on COM the window would refuse at once and never reach
    // the question.
    addAccountRow("jdupont", "Jean", "SUPER");
    open();
    struct Case {
        const char* grid;
        const char* field;
        const char* value;
        const char* button;
        QString question;
    } cases[] = {
        {"DBGrid2", "par_login", "jdupont", "CmdSupprime_hab", msg::ConfirmAccount},
        {"DBGrid1", "profil_code", "COM", "CmdSupprime_profil", msg::ConfirmProfile},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value);
        script();
        // Both entries are opened first, so that finding them closed below proves the window
        // reloads even when the answer is No.
        t::click(w_, "cmdajout_hab");
        t::click(w_, "cmdajout_profil");
        select(k.grid, k.field, k.value);
        messages_->answer(kv::ui::Answer::No);
        t::click(w_, k.button);
        ASSERT_EQ(messages_->messages().size(), 1u);
        EXPECT_EQ(messages_->last(), k.question);
        EXPECT_EQ(messages_->messages()[0].buttons, kv::ui::Buttons::YesNo);
        EXPECT_EQ(messages_->messages()[0].icon, kv::ui::Icon::Question);
        EXPECT_EQ(count("strparam"), 2);
        EXPECT_EQ(count("strprofil"), 3);
        EXPECT_FALSE(frameOpen("Frame6"));
        EXPECT_FALSE(frameOpen("Frame11"));
        EXPECT_EQ(shown("DBGrid1", "profil_code"), QStringList({"ADMIN", "COM", "SUPER"}));
        EXPECT_EQ(shown("DBGrid2", "par_login"), QStringList({"admin", "jdupont"}));
    }
}

// Logins need not be unique: the row chosen is the one deleted.
TEST_F(ConnexionWindow, YesDeletesTheChosenRowOnly) {
    addAccountRow("dup", "premier", "SUPER");
    addAccountRow("dup", "second", "SUPER");
    inst_->addProfile("COM");
    open();
    // Chosen by name because both logins are "dup" and a search by login would stop at "premier".
    select("DBGrid2", "par_lib", "second");
    messages_->answer(kv::ui::Answer::Yes);
    t::click(w_, "CmdSupprime_hab");
    EXPECT_EQ(column("strparam", "par_lib"), QStringList({"Administrateur", "premier"}));

    select("DBGrid1", "profil_code", "COM");
    // The first Yes went to the account question. Each answer is queued before the click that
    // raises its box.
    messages_->answer(kv::ui::Answer::Yes);
    t::click(w_, "CmdSupprime_profil");
    EXPECT_EQ(column("strprofil", "profil_code"), QStringList({"ADMIN", "SUPER"}));
    EXPECT_EQ(messages_->texts(), QStringList({msg::ConfirmAccount, msg::ConfirmProfile}));
    EXPECT_EQ(shown("DBGrid2", "par_lib"), QStringList({"Administrateur", "premier"}));
}

TEST_F(ConnexionWindow, RowDeletedElsewhereClosesTheWindow) {
    struct Case {
        const char* grid;
        const char* field;
        const char* value;
        const char* button;
        const char* deleteSql;
    } cases[] = {
        {"DBGrid2", "par_login", "jdupont", "CmdSupprime_hab",
         "delete from strparam where par_login = 'jdupont'"},
        {"DBGrid1", "profil_code", "COM", "CmdSupprime_profil",
         "delete from strprofil where profil_code = 'COM'"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.button);
        // Both rows are added in every round, since each round deletes one of them and the end of
        // the loop removes what is left.
        inst_->addProfile("COM");
        addAccountRow("jdupont", "Jean", "SUPER");
        script();
        open();
        select(k.grid, k.field, k.value);
        // Deletes the row after it was selected, so the grid still shows an account or profile
        // that the table no longer has.
        users().execute(k.deleteSql);
        messages_->answer(kv::ui::Answer::Yes);  // never asked
        t::click(w_, k.button);
        EXPECT_EQ(messages_->texts(), QStringList{msg::Problem});
        // Also needed before the next round, where open() replaces the pointer.
        EXPECT_TRUE(closed());
        users().execute("delete from strparam where par_login <> 'admin'");
        users().execute("delete from strprofil where profil_code = 'COM'");
    }
}

TEST_F(ConnexionWindow, OtherProfilesCannotOpenTheWindow) {
    inst_->addProfile("COM");
    inst_->addAccount("vendeur", "pw", "COM");
    inst_->signIn("vendeur");
    open();
    EXPECT_EQ(messages_->texts(), QStringList{msg::NoRight});
    // The window may already be gone or only hidden; either will do here. The next line then
    // requires it to be released.
    EXPECT_FALSE(w_.isNull() ? false : w_->isVisible());
    EXPECT_TRUE(closed());
}

TEST_F(ConnexionWindow, SuperProfileMayUseTheWindow) {
    inst_->addAccount("chef", "pw", "SUPER");
    inst_->signIn("chef");
    open();
    EXPECT_TRUE(messages_->texts().isEmpty());
    EXPECT_TRUE(w_->isVisible());
}

// The profile is checked again by every handler that adds or deletes.
TEST_F(ConnexionWindow, HandlersRefuseOtherProfiles) {
    inst_->addProfile("COM");
    addAccountRow("jdupont", "Jean", "SUPER");
    const char* buttons[] = {"cmdajout_hab",    "cmdval_hab",    "CmdSupprime_hab",
                             "cmdajout_profil", "cmdval_profil", "CmdSupprime_profil"};
    for (const char* button : buttons) {
        SCOPED_TRACE(button);
        // Signs in again because the previous round changed the profile in the shared context. A
        // new window is needed too, as each refusal closes the last one.
        inst_->signIn();
        open();
        // Both entries hold valid data and both selected rows could be deleted, so nothing but the
        // profile check can stop the button.
        typeAccount("nouveau", "SUPER # Super User");
        typeProfile("NEW");
        select("DBGrid2", "par_login", "jdupont");
        select("DBGrid1", "profil_code", "COM");
        script();
        messages_->answer(kv::ui::Answer::Yes);
        // Changed after the window has opened, so the check made on opening has already passed and
        // only the handler's own check can refuse.
        kv::gv().user_profil = QStringLiteral("COM");
        t::click(w_, button);
        EXPECT_EQ(messages_->texts(), QStringList{msg::NoRight});
        EXPECT_TRUE(closed());
        // Two accounts are admin and jdupont, three profiles are ADMIN, SUPER and COM: neither
        // "nouveau" nor "NEW" was saved and nothing was deleted.
        EXPECT_EQ(count("strparam"), 2);
        EXPECT_EQ(count("strprofil"), 3);
    }
}

}  // namespace
