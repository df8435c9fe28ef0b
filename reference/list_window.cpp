/*
 * Builds the button bars of a list window, switches between its views, and holds the decisions its
 * handlers share. A window calls ListBars::build first, since the other methods use the pointers
 * it fills, then openOnLast to place its cursor. After that, list_browse moves the cursor and
 * tells whether a row can be shown, and the view methods show or hide the bars. On an entry,
 * code_refusal and text_refusal give a message or an empty string, and list_validate decides
 * between writing and refusing. Apart from widget visibility and the cursor's position, nothing is
 * remembered between calls.
 */
#include "reference/list_window.h"

#include "platform/ui/typed_text.h"
#include "platform/ui/widgets.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace kv::reference {
namespace {

QPushButton* button(QWidget* parent, QBoxLayout* layout, const char* name, const QString& caption) {
    QPushButton* b = ui::make_button(QString::fromLatin1(name), caption, parent);
    layout->addWidget(b);
    return b;
}

}  // namespace

// Buttons appear in the order they are created here. Without printing, Cmdvisu, frame5, Cmdquit
// and Cmdimp stay null, which is why the views test frame5 before using it.
ListBars ListBars::build(QWidget* owner, QBoxLayout* layout, bool withPrint) {
    ListBars bars;
    bars.frmopt = ui::make_frame(QStringLiteral("Frmopt"), QStringLiteral("Options"), owner);
    auto* opt = new QHBoxLayout(bars.frmopt);
    bars.cmdFirst = button(bars.frmopt, opt, "cmdFirst", QStringLiteral("|<&Début"));
    bars.CmdPrecede = button(bars.frmopt, opt, "CmdPrecede", QStringLiteral("&Précédent"));
    bars.CmdSuivant = button(bars.frmopt, opt, "CmdSuivant", QStringLiteral("&Suivant"));
    bars.CmdAjout = button(bars.frmopt, opt, "CmdAjout", QStringLiteral("&Ajouter"));
    bars.CmdModifier = button(bars.frmopt, opt, "CmdModifier", QStringLiteral("&Modifier"));
    bars.CmdSupprime = button(bars.frmopt, opt, "CmdSupprime", QStringLiteral("&Supprimer"));
    bars.CmdQuitte = button(bars.frmopt, opt, "CmdQuitte", QStringLiteral("Quitter"));
    bars.cmdLast = button(bars.frmopt, opt, "cmdLast", QStringLiteral("&Fin>|"));
    layout->addWidget(bars.frmopt);

    bars.frmmaj = ui::make_frame(QStringLiteral("Frmmaj"), QStringLiteral("Mise à jour"), owner);
    auto* maj = new QHBoxLayout(bars.frmmaj);
    bars.cmdAnnule = button(bars.frmmaj, maj, "cmdAnnule", QStringLiteral("&Annuler"));
    bars.cmdValide = button(bars.frmmaj, maj, "cmdValide", QStringLiteral("&Valider"));
    layout->addWidget(bars.frmmaj);
    // The window starts outside an entry, so only the "Options" bar shows at first.
    bars.frmmaj->hide();

    if (withPrint) {
        bars.Cmdvisu = button(owner, layout, "Cmdvisu", QStringLiteral("Visu    Edition"));
        bars.frame5 = ui::make_frame(QStringLiteral("Frame5"), QString(), owner);
        auto* prt = new QHBoxLayout(bars.frame5);
        bars.Cmdquit = button(bars.frame5, prt, "Cmdquit", QStringLiteral("&Quitter"));
        bars.Cmdimp = button(bars.frame5, prt, "Cmdimp", QStringLiteral("&Editer"));
        layout->addWidget(bars.frame5);
        bars.frame5->hide();
    }
    return bars;
}

// "&Ajouter" and "Quitter" stay enabled, so a first row can still be added to an empty table.
void ListBars::disableForEmptyTable() {
    for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, CmdSupprime})
        b->setEnabled(false);
}

bool ListBars::openOnLast(db::Recordset& cursor) {
    if (cursor.recordCount() == 0) {
        disableForEmptyTable();
        return false;
    }
    cursor.moveLast();
    return true;
}

void ListBars::showListView(QWidget* list, QWidget* card) {
    frmopt->show();
    if (list) list->show();
    frmmaj->hide();
    if (card) card->hide();
}

// The list is deliberately left as it is: still visible when the entry starts from the list view,
// still hidden when it starts from the card view.
void ListBars::showEntryView(QWidget* list, QWidget* card) {
    (void)list;
    if (card) card->show();
    frmmaj->show();
    frmopt->hide();
}

// This is the view that closes the print bar again; showListView and showEntryView do not touch
// frame5.
void ListBars::showCardView(QWidget* list, QWidget* card) {
    if (card) card->show();
    frmopt->show();
    frmmaj->hide();
    if (frame5) frame5->hide();
    if (list) list->hide();
}

void ListBars::showPrintChoice(QWidget* card) {
    if (card) card->hide();
    frmopt->hide();
    frmmaj->hide();
    if (frame5) frame5->show();
}

// An existing row gives Exists when adding and Write otherwise; a missing row gives Missing when
// modifying and Write otherwise. With both flags false the answer is Write in either case.
ValidateOutcome list_validate(bool rowExists, bool adding, bool modifying) {
    if (rowExists && adding) return ValidateOutcome::Exists;
    if (rowExists || !modifying) return ValidateOutcome::Write;
    return ValidateOutcome::Missing;
}

// First and Previous test only bof, Next and Last only eof, so a cursor that has run off one end
// can still be moved back from there.
bool list_browse(db::Recordset& cursor, Browse how) {
    if (!cursor.isOpen() || cursor.recordCount() == 0) return false;
    switch (how) {
    case Browse::First:
        if (cursor.bof()) return false;
        cursor.moveFirst();
        break;
    case Browse::Previous:
        if (cursor.bof()) return false;
        cursor.movePrevious();
        break;
    case Browse::Next:
        if (cursor.eof()) return false;
        cursor.moveNext();
        break;
    case Browse::Last:
        if (cursor.eof()) return false;
        cursor.moveLast();
        break;
    }
    // A move can itself leave the rows: Next on the last row reaches eof and gives false here, and
    // a second Next returns false without moving.
    return !cursor.bof() && !cursor.eof();
}

namespace {

QString hidden_refusal(const QString& box, const QString& text) {
    const int at = ui::hidden_character_at(text);
    if (at < 0) return {};
    // Both values go into one arg call, which replaces the markers in a single pass; a "%2" inside
    // the caption is therefore not taken for a marker.
    return QStringLiteral("« %1 » : le caractère invisible %2 n'est pas accepté.").arg(box, ui::character_code(text.at(at)));
}

}  // namespace

QString text_refusal(const QString& box, const QString& text) {
    if (QString hidden = hidden_refusal(box, text); !hidden.isEmpty()) return hidden;
    // The symbol is held as a full code point because many pictographs take two QChar units. Its
    // number is padded to at least four hexadecimal digits: 0x2764 reads U+2764, 0x1F600 reads
    // U+1F600.
    if (const char32_t c = ui::first_pictograph(text))
        return QStringLiteral("« %1 » : le symbole « %2 » (U+%3) n'est pas accepté : les libellés et les codes "
                              "s'écrivent en lettres, chiffres et signes de ponctuation.")
            .arg(box, QString::fromUcs4(&c, 1), QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return {};
}

QString code_refusal(const QString& box, const QString& code, const CodeForm& form) {
    // A code's form refuses pictographs with the rest: only the invisible ones are named apart.
    if (QString hidden = hidden_refusal(box, code); !hidden.isEmpty()) return hidden;
    // Both bounds are inclusive, and blanks count towards the length.
    bool formed = code.size() >= form.minLength && code.size() <= form.maxLength;
    bool anyFilled = false;
    for (const QChar c : code) {
        // The digits are compared by range because QChar::isDigit would also accept those of other
        // scripts. For letters the bound 0x250 lets "é" (0xE9) through and stops the Greek alpha
        // (0x3B1).
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // Latin letters only: the code is printed, searched and, for some lists, part of a
        // file name; letters of other scripts and symbols (emoji among them) are not codes.
        const bool letter = c.isLetter() && c.unicode() < 0x250;
        const bool blank = c == QLatin1Char(' ');
        anyFilled = anyFilled || !blank;
        if (digit || (letter && !form.digitsOnly) || (blank && form.blanks)) continue;
        formed = false;
    }
    // A code made only of blanks is refused even where the form allows blanks: three blanks under
    // a maximum of 3 leave formed true but anyFilled false. An empty code is refused in the same
    // way, even with a minLength of 0.
    if (formed && anyFilled) return {};
    // Equal bounds of 3 read "3", bounds of 1 and 3 read "de 1 à 3"; the noun below is singular
    // only when the maximum is 1.
    const QString length = form.minLength == form.maxLength ? QString::number(form.maxLength)
                                                            : QStringLiteral("de %1 à %2").arg(form.minLength).arg(form.maxLength);
    const bool one = form.maxLength == 1;
    const QString kinds = form.digitsOnly ? (one ? QStringLiteral("chiffre") : QStringLiteral("chiffres"))
                                          : (one ? QStringLiteral("lettre ou chiffre") : QStringLiteral("lettres ou chiffres"));
    return QStringLiteral("« %1 » : le code doit comporter %2 %3, sans autre caractère").arg(box, length, kinds);
}

}  // namespace kv::reference
