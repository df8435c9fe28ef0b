/*
 * Holds the rules of the coded lists kept in strparam and carries out the saving and deleting of
 * their codes. A menu code leads to a list letter, and that letter then selects the code's form,
 * its extra fields and its refusals. A save runs in one transaction: the entry is checked first,
 * then the stored rows, and the insert or update comes last. Refusals come back as a status with a
 * message, while a card that no longer matches its row is reported by the card's own check.
 * Deleting has its own, shorter list of refusals.
 */
#include "reference/param_rules.h"
#include "data/coded_lists.h"

#include "reference/list_window.h"

#include <QRegularExpression>
#include <vector>

namespace kv::reference::param {
namespace {

// Built once, on the first call, and kept until the program ends, so the pointers that kind_for
// hands out stay valid. Rows are found by menu code because a letter is not unique: "W" serves
// both "ANC" and "FAB", and the two PAN entries have none. The last number of a row must agree
// with exact_length, which save_code uses instead of this table.
const std::vector<ListKind>& kinds() {
    static const std::vector<ListKind> k = {
        {"FAR", "A", QStringLiteral("les familles articles"), 0},
        {"FAMD", "B", QStringLiteral("les familles de dépôt"), 0},
        {"FAM", "C", QStringLiteral("les familles client"), 0},
        {"DEP", "D", QStringLiteral("les dépôts clients"), 0},
        {"EXP", "E", QStringLiteral("les modes d'expédition"), 0},
        {"FOU", "F", QStringLiteral("les familles fournisseur"), 0},
        {"REGF", "G", QStringLiteral("les regroupements famille articles"), 0},
        {"CHG", "H", QStringLiteral("les chirurgiens"), 0},
        {"MAT", "J", QStringLiteral("les matériaux"), 3},
        {"DEL", "K", QStringLiteral("les dépôts suivi de lots"), 0},
        {"MED", "M", QStringLiteral("les classes de dispositif médical"), 3},
        {"REP", "R", QStringLiteral("les représentants"), 0},
        {"STE", "T", QStringLiteral("les types de Stérilisation"), 1},
        {"ANC", "W", QStringLiteral("les familles ancillaires"), 0},
        {"FAB", "W", QStringLiteral("les fabricants"), 0},
        {"ZON", "Z", QStringLiteral("les zones commerciales"), 0},
        {"PAN1", "", QStringLiteral("les codes PAN"), 0},
        {"PAN2", "", QStringLiteral("les codes PAN"), 0},
    };
    return k;
}

// Zero means that the list has no exact length; callers use the result directly as a condition.
int exact_length(const QString& letter) {
    if (letter == QLatin1String("M") || letter == QLatin1String("J")) return 3;
    if (letter == QLatin1String("T")) return 1;
    return 0;
}

bool in(const QString& company, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (company == QLatin1String(c)) return true;
    return false;
}

}  // namespace

const ListKind* kind_for(const QString& menuCode) {
    for (const ListKind& k : kinds())
        if (k.menuCode == menuCode) return &k;
    return nullptr;
}

// The PAN lists have an empty letter, so only the menu code can tell them.
bool is_pan(const QString& menuCode) {
    return menuCode == QLatin1String("PAN1") || menuCode == QLatin1String("PAN2");
}

bool company_links_families(const QString& c) { return in(c, {"JV", "JX", "QX", "CH"}); }
bool company_has_ancillary(const QString& c) { return in(c, {"JV", "JX"}); }
bool company_picks_representative(const QString& c) { return in(c, {"ZK", "QX"}); }

QString length_message(int length) {
    return QStringLiteral("le code doit avoir %1 caractères").arg(length);
}

bool code_exists(const db::Database& db, const QString& letter, const QString& code) {
    return data::list_holds(db, letter, code);
}

namespace {
SaveResult save_code_checked(const db::Database& db, const CodeEntry& e, bool adding,
                             const data::LoadedCard* loaded);

bool is_company_stock(const QString& code) {
    return code == QLatin1String("000") || code == QLatin1String("001") || code == QLatin1String("002");
}
}  // namespace

QString company_depot_message(const QString& code) {
    if (code == QLatin1String("000"))
        return QStringLiteral("« %1 » : le code 000 signifie « sans dépôt » : il ne peut pas être un dépôt.").arg(kCodeBox);
    return QStringLiteral("« %1 » : le code %2 est %3 de la société : il ne peut pas être créé comme dépôt.")
        .arg(kCodeBox, code,
             code == QLatin1String("001") ? QStringLiteral("le stock principal") : QStringLiteral("le stock des retours"));
}

// The values stand for the shortest length, the longest length, digits only, and blanks allowed.
// For example, "5" is refused as a new client depot but accepted as a client family.
CodeForm code_form(const QString& letter) {
    // A client depot names where units stand, beside the main stock "001" and the returns "002":
    // three digits, so that "5" and "005" are never two depots.
    if (letter == QLatin1String("D")) return {3, 3, true, false};
    if (const int n = exact_length(letter)) return {n, n, false, false};
    // The zones' codes name their database files.
    if (letter == QLatin1String("Z")) return {1, 3, false, false};
    return {1, 3, false, true};
}

// The existence check and the write are one write transaction: two workstations adding the
// same code at once cannot both find it free.
SaveResult save_code(const db::Database& db, const CodeEntry& e, bool adding, const data::LoadedCard* loaded) {
    return kv::db::in_transaction(db, [&] { return save_code_checked(db, e, adding, loaded); });
}

// Starts with the label and adds the columns that the list and company use. List "A" gives lib_par
// and cpt_par for "KJ", but lib_par, fam_dep and fam_anc for "JV". List "H" has fam_dep whatever
// the company, since the surgeons' representative is kept there.
QStringList code_card_fields(const QString& letter, const QString& companyCode) {
    QStringList fields{QStringLiteral("lib_par")};
    const bool links = company_links_families(companyCode);
    if (letter == QLatin1String("A")) {
        if (companyCode == QLatin1String("KJ")) fields << QStringLiteral("cpt_par");
        if (links) fields << QStringLiteral("fam_dep");
        if (company_has_ancillary(companyCode)) fields << QStringLiteral("fam_anc");
    }
    if ((letter == QLatin1String("D") && links) || letter == QLatin1String("H")) fields << QStringLiteral("fam_dep");
    return fields;
}

// The list letter is read from the row itself, so the recordset must carry cod_par and num_par as
// well as the fields named by code_card_fields. Those two columns form the key by which the card
// is tied to its row.
data::LoadedCard code_card(const db::Recordset& row, const QString& companyCode) {
    const QString letter = row.text("cod_par");
    data::LoadedCard card(data::CardName::masculine(
        QStringLiteral("Le code %1 de la liste %2").arg(row.text("num_par"), letter)));
    return card.add(row, QStringLiteral("strparam"), {QStringLiteral("cod_par"), QStringLiteral("num_par")},
                    code_card_fields(letter, companyCode));
}

namespace {
// Runs inside the transaction opened by save_code. The checks that need no database come first and
// mostly leave the entry open; those that depend on stored rows come after and abandon it. From
// the length check on, r.code is the code to use, because it may have been trimmed or upper-cased,
// whereas e.code remains as typed.
SaveResult save_code_checked(const db::Database& db, const CodeEntry& e, bool adding,
                             const data::LoadedCard* loaded) {
    SaveResult r;
    r.code = e.code;
    auto refuse = [&](Status s, const QString& m) {
        r.status = s;
        r.message = m;
        return r;
    };
    if (e.code.isEmpty()) return refuse(Status::KeepOpen, kCodeRequired);
    if (e.label.isEmpty()) return refuse(Status::KeepOpen, kLabelRequired);
    if (const int n = exact_length(e.letter)) {
        // Trimming comes before the count: " 12" in list "M" becomes "12", has two characters and
        // is refused, while " 123" is kept as "123".
        r.code = e.code.trimmed();
        if (r.code.size() != n) return refuse(Status::KeepOpen, length_message(n));
    }
    // A zone code names the zone's database files: letters and digits only.
    // It is upper-cased here, where it is typed, so that the row and the file names agree.
    static const QRegularExpression zonePattern(QStringLiteral("^[A-Z0-9]{1,3}$"));
    // Changes are upper-cased too, so "lyo" finds the row stored as "LYO". The pattern below
    // applies to new zones only, and comes before the general form check so that a zone gets its
    // own message.
    if (e.letter == QLatin1String("Z")) r.code = r.code.toUpper();
    if (adding && e.letter == QLatin1String("Z") && !zonePattern.match(r.code).hasMatch())
        return refuse(Status::KeepOpen, kZoneCodeRefused);
    // A new code takes its list's form; an existing one is looked up as it is stored.
    if (const QString why = adding ? code_refusal(kCodeBox, r.code, code_form(e.letter)) : text_refusal(kCodeBox, r.code);
        !why.isEmpty())
        return refuse(Status::KeepOpen, why);
    // labelRefused tells the caller that the label, not the code, has to be corrected.
    if (const QString why = text_refusal(kLabelBox, e.label); !why.isEmpty()) {
        r.labelRefused = true;
        return refuse(Status::KeepOpen, why);
    }

    // "000" is no depot, "001" and "002" are the company's main and returned stock: none of
    // them is a new depot of the list.
    if (adding && e.letter == QLatin1String("D") && is_company_stock(r.code))
        return refuse(Status::KeepOpen, company_depot_message(r.code));

    const bool exists = code_exists(db, e.letter, r.code);
    // The last argument is the "modifying" flag. It is the opposite of adding here, so exactly one
    // of the two is set.
    switch (list_validate(exists, adding, !adding)) {
    case ValidateOutcome::Exists: return refuse(Status::Refused, kCodeExists);
    case ValidateOutcome::Missing: return refuse(Status::Refused, kCodeMissing);
    case ValidateOutcome::Write: break;
    }
    // The card is compared after the row's existence is known and before anything is written, in
    // the same transaction as the update.
    if (!adding && loaded) loaded->check(db);
    // Client depots and lot-tracking depots may not share a code. This test and its mirror below
    // run for changes as well as for additions.
    if (e.letter == QLatin1String("D") && code_exists(db, QStringLiteral("K"), r.code))
        return refuse(Status::Refused, kDepotIsLotDepot);
    if (e.letter == QLatin1String("K") && code_exists(db, QStringLiteral("D"), r.code))
        return refuse(Status::Refused, kLotDepotIsDepot);

    QStringList fields = {QStringLiteral("lib_par")};
    QVariantList values = {e.label};
    // An absent value keeps its column out of the statement altogether, whereas a present but
    // empty text is written. Column names come from the literals below and values are bound, so
    // the two lists must grow together.
    auto extra = [&](const char* name, const std::optional<QString>& v) {
        if (!v) return;
        fields << QString::fromLatin1(name);
        values << *v;
    };
    extra("cpt_par", e.cpt);
    extra("fam_dep", e.famDep);
    extra("fam_anc", e.famAnc);
    if (adding) {
        // Two more marks than fields, for cod_par and num_par. A label with a linked family makes
        // two fields and four marks, bound as letter, code, label, family.
        QStringList marks(fields.size() + 2, QStringLiteral("?"));
        db.execute(QStringLiteral("insert into strparam (cod_par, num_par, %1) values (%2)")
                       .arg(fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   QVariantList{e.letter, r.code} + values);
    } else {
        // Here the key values are bound last, because the where clause follows the set list.
        QStringList sets;
        for (const QString& f : fields) sets << f + QStringLiteral(" = ?");
        db.execute(QStringLiteral("update strparam set %1 where cod_par = ? and num_par = ?")
                       .arg(sets.join(QStringLiteral(", "))),
                   values + QVariantList{e.letter, r.code});
    }
    // The status has kept its default, Written, and r.code holds the code as stored.
    return r;
}

}  // namespace

// Only the list letter and the code decide a refusal, before the database is touched. The message
// pointer may be null when the caller needs only the result.
bool delete_code(const db::Database& db, const QString& letter, const QString& code, QString* message) {
    QString refusal;
    if (letter == QLatin1String("Z")) refusal = kZoneNotDeleted;
    if (letter == QLatin1String("K") && (code == QLatin1String("001") || code == QLatin1String("LIB")))
        refusal = kProtectedLotDepot;
    if (!refusal.isEmpty()) {
        if (message) *message = refusal;
        return false;
    }
    db.execute(QStringLiteral("delete from strparam where cod_par = ? and num_par = ?"), {letter, code});
    return true;
}

// The length test counts the raw text, blanks included. A shorter text is cut to its leading
// number: " 0411ab" gives "411" and then "000000411", while "abc", "-5" and an empty text all give
// "000000000".
QString pad_account(const QString& text) {
    if (text.size() >= 9) return text;
    // The number is read after the leading blanks, as a numeric value of a text is.
    qsizetype start = 0;
    while (start < text.size() && (text.at(start) == QLatin1Char(' ') || text.at(start) == QLatin1Char('\t'))) ++start;
    // isDigit also accepts the digits of other scripts; the bound of 0x80 keeps 0 to 9 only.
    qsizetype n = start;
    while (n < text.size() && text.at(n).isDigit() && text.at(n).unicode() < 0x80) ++n;
    QString digits = text.mid(start, n - start);
    while (digits.size() > 1 && digits.front() == QLatin1Char('0')) digits.remove(0, 1);
    if (digits.isEmpty()) digits = QStringLiteral("0");
    return digits.rightJustified(9, QLatin1Char('0'));
}

// Replaces whatever account the articles had. The text is written as given, so a caller that wants
// nine digits passes it through pad_account first.
int push_family_account(const db::Database& db, const QString& family, const QString& account) {
    return db.execute(QStringLiteral("update strarticle set art_cpt = ? where art_fam = ?"), {account, family});
}

}  // namespace kv::reference::param
