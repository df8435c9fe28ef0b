/*
 * Builds option-button groups and the reference criterion for report windows, and carries the
 * steps at either end of a run: picking a printer, then telling the user how an extraction ended.
 * The printer step and the extraction step both talk to the rest of the program through the shared
 * error state, so the order of clearing, setting and reading it matters. The widgets are created
 * under the parent passed in, and the returned pointers do not own them.
 */
#include "products/report_steps.h"

#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace kv::products {

// The index serves twice: in the object name, so group "Option2" and index 1 give "Option2_1", and
// as the button's id in the group, which lets a caller read the choice from the group's checked
// id. A `checked` value that matches no index leaves the group with nothing ticked.
QButtonGroup* option_group(QGroupBox* frame, const QString& group, const std::vector<std::pair<int, QString>>& choices,
                           int checked, QBoxLayout* layout) {
    auto* g = new QButtonGroup(frame);
    for (const auto& [index, caption] : choices) {
        QRadioButton* r = ui::make_option(QStringLiteral("%1_%2").arg(group).arg(index), caption, frame);
        r->setChecked(index == checked);
        g->addButton(r, index);
        layout->addWidget(r);
    }
    return g;
}

ReferenceCriterion make_reference_criterion(QWidget* parent) {
    ReferenceCriterion c;
    c.frame = ui::make_frame(QStringLiteral("Frame3"), QString(), parent);
    auto* l3 = new QVBoxLayout(c.frame);
    c.option = option_group(c.frame, QStringLiteral("Option2"),
                            {{0, QStringLiteral("Une Référence")}, {1, QStringLiteral("Tranche de  Références")},
                             {2, QStringLiteral("Toutes les Références")}},
                            2, l3);
    c.one = ui::make_frame(QStringLiteral("Frame4"), QString(), c.frame);
    {
        auto* l = new QHBoxLayout(c.one);
        c.Cmdref = ui::make_button(QStringLiteral("Cmdref"), QStringLiteral("&Référence"), c.one);
        c.txtref = ui::make_edit(QStringLiteral("txtref"), 13, c.one);
        l->addWidget(c.Cmdref);
        l->addWidget(c.txtref);
    }
    c.range = ui::make_frame(QStringLiteral("Frame5"), QString(), c.frame);
    {
        auto* l = new QGridLayout(c.range);
        c.cmddebref = ui::make_button(QStringLiteral("cmddebref"), QStringLiteral("&Debut Réf"), c.range);
        c.txtdebref = ui::make_edit(QStringLiteral("txtdebref"), 13, c.range);
        c.cmdfinref = ui::make_button(QStringLiteral("cmdfinref"), QStringLiteral("&Fin     Réf"), c.range);
        c.txtfinref = ui::make_edit(QStringLiteral("txtfinref"), 13, c.range);
        l->addWidget(c.cmddebref, 0, 0);
        l->addWidget(c.txtdebref, 0, 1);
        l->addWidget(c.cmdfinref, 1, 0);
        l->addWidget(c.txtfinref, 1, 1);
    }
    l3->addWidget(c.one);
    l3->addWidget(c.range);
    return c;
}

bool choose_report_printer(QWidget* window) {
    kv::clear_error();
    kv::choix_imprimante(window, 0);
    // The dialog's outcome is read from the shared error state, so a cancel number left by an
    // earlier step would close the window if it were not cleared first.
    if (kv::current_error().number == print::err::Cancel) {
        window->close();
        return false;
    }
    return true;
}

void end_extraction(bool written, const QString& path, const QString& error, const QString& note) {
    // The pointer is restored before the first message, so no box is shown under the busy pointer.
    kv::ui::default_pointer();
    if (!written) {
        kv::set_error(75, error);
        kv::aff_erreur();
        return;
    }
    kv::ui::inform(kv::file_done_message(path));
    if (!note.isEmpty()) kv::ui::inform(note);
    QString why;
    // The file is already written at this point, so a failure to open it is only told to the user
    // and does not set the error state.
    if (!kv::spreadsheet::open_in_spreadsheet(path, &why))
        kv::ui::inform(QStringLiteral("Acces Excel impossible ") + QStringLiteral("\r\n") + why);
}

}  // namespace kv::products
