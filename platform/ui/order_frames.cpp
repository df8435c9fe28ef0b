/*
 * Turns tables of controls into finished frames: a row holds the address of the window's own
 * pointer, and the control made for that row is written back through it. The options and lines
 * bars pick their buttons from a fixed catalogue in the order the caller gives, while the two
 * update bars follow their table's own order. make_edits only creates boxes; place then puts
 * controls, nested layouts and captions into a grid.
 */
#include "platform/ui/order_frames.h"

#include "platform/ui/widgets.h"

#include <QByteArray>
#include <QGridLayout>
#include <QHBoxLayout>

namespace kv::ui {

QGroupBox* button_bar(const QString& name, const QString& caption, QWidget* parent,
                      std::initializer_list<BarButton> buttons) {
    QGroupBox* frame = make_frame(name, caption, parent);
    auto* row = new QHBoxLayout(frame);
    for (const BarButton& b : buttons) {
        *b.button = make_button(QString::fromLatin1(b.name), QString::fromUtf8(b.caption), frame);
        row->addWidget(*b.button);
    }
    return frame;
}

namespace {

// A bar whose buttons come from a catalogue, in the order their names are given.
QGroupBox* bar_in_order(const QString& name, const QString& caption, QWidget* parent,
                        std::initializer_list<BarButton> catalogue, std::initializer_list<const char*> order) {
    QGroupBox* frame = make_frame(name, caption, parent);
    auto* row = new QHBoxLayout(frame);
    // Only names listed in order get a button. With "cmdFirst" and "CmdQuitte" alone, the other
    // eight pointers behind options_bar keep the value they had before the call.
    for (const char* wanted : order) {
        const BarButton* found = nullptr;
        // The comparison is exact, case included: "cmdrec" does not find "Cmdrec".
        for (const BarButton& b : catalogue)
            if (qstrcmp(b.name, wanted) == 0) found = &b;
        Q_ASSERT_X(found, "bar_in_order", wanted);
        // Where asserts are compiled out, an unknown name is skipped and the remaining buttons
        // close up in the row.
        if (!found) continue;
        *found->button = make_button(QString::fromLatin1(found->name), QString::fromUtf8(found->caption), frame);
        row->addWidget(*found->button);
    }
    return frame;
}

}  // namespace

QGroupBox* options_bar(QWidget* parent, const OptionsBar& b, std::initializer_list<const char*> order) {
    // The members of b are references, so &b.cmdFirst is the address of the window's pointer, not
    // of anything inside b.
    return bar_in_order(QStringLiteral("Frmopt"), QStringLiteral("Options "), parent,
                        {{&b.cmdFirst, "cmdFirst", "|<&Début"},
                         {&b.CmdPrecede, "CmdPrecede", "&Précédent"},
                         {&b.CmdSuivant, "CmdSuivant", "&Suivant"},
                         {&b.cmdLast, "cmdLast", "&Fin>|"},
                         {&b.Cmdrec, "Cmdrec", "&Rech. Doc"},
                         {&b.cmdajout, "cmdajout", "&Créer"},
                         {&b.CmdModifier, "CmdModifier", "&Modifier"},
                         {&b.Cmdedt, "Cmdedt", "&Edition "},
                         {&b.cmdsup, "cmdsup", "&Supprimer"},
                         {&b.CmdQuitte, "CmdQuitte", "&Quitter"}},
                        order);
}

QGroupBox* lines_bar(QWidget* parent, const LinesBar& b, std::initializer_list<const char*> order) {
    return bar_in_order(QStringLiteral("frmlig"), QStringLiteral("Options sur les lignes"), parent,
                        {{&b.Cmdinsertlig, "Cmdinsertlig", "&Insérer"},
                         {&b.Cmdajoutlig, "Cmdajoutlig", "&Ajouter"},
                         {&b.Cmdsuplig, "Cmdsuplig", "&Supprimer"},
                         {&b.Cmdquitlig, "Cmdquitlig", "&Quitter"}},
                        order);
}

QGroupBox* head_update_bar(QWidget* parent, QPushButton*& validate, QPushButton*& cancel) {
    return button_bar(QStringLiteral("Frment"), QStringLiteral("Mise à jour entete"), parent,
                      {{&validate, "cmdvalide", "&Valider"}, {&cancel, "cmdannule", "&Annuler"}});
}

QGroupBox* line_update_bar(QWidget* parent, QPushButton*& validate, QPushButton*& cancel) {
    return button_bar(QStringLiteral("Frmmaj"), QStringLiteral("Mise à jour des lignes"), parent,
                      {{&validate, "cmdValidlig", "&Valider"}, {&cancel, "cmdAnnlig", "&Annuler"}});
}

std::vector<QLineEdit*> make_edits(QWidget* parent, std::initializer_list<BoxSpec> boxes) {
    std::vector<QLineEdit*> made;
    // The assignment stores the new box in the window's pointer and yields that same pointer for
    // the list, so both refer to one object.
    for (const BoxSpec& b : boxes) made.push_back(*b.box = make_edit(QString::fromLatin1(b.name), b.maxLength, parent));
    return made;
}

void place(QGridLayout* grid, std::initializer_list<Cell> cells) {
    for (const Cell& c : cells) {
        if (c.layout) {
            grid->addLayout(c.layout, c.row, c.column, c.rowSpan, c.columnSpan);
            continue;
        }
        // The grid must already be installed on its widget, because parentWidget() gives the new
        // caption label its parent.
        QWidget* w = c.widget ? c.widget
                              : make_label(QString(), QString::fromUtf8(c.caption), grid->parentWidget());
        grid->addWidget(w, c.row, c.column, c.rowSpan, c.columnSpan);
    }
}

}  // namespace kv::ui
