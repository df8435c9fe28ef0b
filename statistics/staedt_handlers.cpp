// The selection step of the statistics window: the option buttons and their entry frames,
// the boxes normalised as they are left, and the validation that opens the selection.
#include "statistics/QV_staedt.h"

#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "statistics/staedt_csv.h"
#include "statistics/staedt_kinds.h"
#include "statistics/staedt_select.h"

#include <QButtonGroup>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace kv::statistics {

void QV_staedt::Option1_Click(int) {
    // Every criterion: its "all" button hides its entry frame and empties its boxes; its "one"
    // button shows the frame. The suppliers follow the same rule, so that a code typed before
    // "Tous" never stays a condition.
    struct Pair {
        int all, one;
        QGroupBox* entry;
        std::initializer_list<QLineEdit*> boxes;
    };
    const Pair pairs[] = {
        {0, 1, Frame10, {txtselcltdeb, Txtselcltfin}}, {2, 3, Frame5, {txtselfam}},  {4, 5, Frame17, {txtselchr}},
        {7, 6, Frame19, {txtselrep}},                  {8, 9, Frame14, {txtselfama}}, {11, 10, Frame16, {txtselref}},
        {13, 12, Frame21, {txtselmon}},                {14, 15, Frame23, {txtselregf}}, {17, 16, Frame31, {txtselfrs}},
    };
    for (const Pair& p : pairs) {
        if (Option1[p.all]->isChecked()) {
            p.entry->hide();
            for (QLineEdit* b : p.boxes) b->clear();
        } else if (Option1[p.one]->isChecked()) {
            p.entry->show();
        }
    }
}

void QV_staedt::Option4_Click(int) {
    const bool catalogueOnly = Option4->checkedId() == 0;
    Frame25->setVisible(!catalogueOnly);
    Frame27->setVisible(!catalogueOnly);
}

void QV_staedt::code_LostFocus(QLineEdit* box) { box->setText(zero_mask(box->text(), 6)); }

void QV_staedt::txtselmon_LostFocus() { txtselmon->setText(txtselmon->text().toUpper()); }

void QV_staedt::cmdval_Click() {
    if (!own_rows()) return;
    for (QWidget* f : {Frame3, Frame8, Frame9, Frame11, Frame24, Frame30}) f->hide();
    SelectionBoxes b;
    b.cltdeb = txtselcltdeb->text();
    b.cltfin = Txtselcltfin->text();
    b.fam = txtselfam->text();
    b.ref = txtselref->text();
    b.fama = txtselfama->text();
    b.rep = txtselrep->text();
    b.chr = txtselchr->text();
    b.mon = txtselmon->text();
    b.frs = txtselfrs->text();
    b.regf = txtselregf->text();
    const SelectionQuery q = selection_query(b, kind_, company_);
    // The kind's indexes, made at its first read since statd was rebuilt (by the statistics or
    // the commissions, maybe since the window opened).
    ensure_kind_indexes(Db2, kind_);
    req_sql = q.sql;
    params_ = q.params;
    if (Rs3.isOpen()) Rs3.close();
    cursor_ = StatCursor();
    // The one-level and two-level kinds page over their groups: the lines themselves are read
    // when the print or a file needs them.
    const PageShape shape = page_shape(kind_);
    grouped_ = shape == PageShape::OneLevel || shape == PageShape::TwoLevel || shape == PageShape::ThreeLevel;
    bool empty = false;
    if (grouped_) {
        empty = !Db2.scalar(QStringLiteral("select 1 from statd") +
                                (q.where.isEmpty() ? QString() : QStringLiteral(" where ") + q.where) +
                                QStringLiteral(" limit 1"),
                            q.params)
                     .isValid();
    } else {
        open_rows();
        empty = Rs3.eof();
    }
    if (empty) {
        ui::inform(QStringLiteral("Edition vide"));
        cmdannule_Click();
        return;
    }
    if (shape == PageShape::OneLevel) groups_ = one_level_groups(Db2, kind_, q.where, q.params);
    if (shape == PageShape::TwoLevel) pairs_ = two_level_groups(Db2, kind_, q.where, q.params);
    if (shape == PageShape::ThreeLevel) clients_ = client_pages(Db2, q.where, q.params);
    ui::default_pointer();
    cursor_.first();
    Frame1->hide();
    Frame7->hide();
    FrmVisu->show();
    output_ = true;
    sync_steps();
    // Files are named from the installation folder on, never by the installation's own path.
    ui::inform(QStringLiteral("le fichier des statistiques est la table STATD dans ") +
               shown_path(userFolder_ + QStringLiteral("tri.mdb")));
    if (ui::ask_yes_no(QStringLiteral("Voulez-vous générer un fichier EXECL ? "))) {
        genere_csv_stat();
    } else {
        page_.items.clear();
        surface->update();
        debut_edition();
    }
}

void QV_staedt::open_rows() {
    if (Rs3.isOpen()) return;
    Rs3 = Db2.openRecordset(req_sql, params_);
    cursor_ = StatCursor(&Rs3);
}

void QV_staedt::genere_csv_stat() {
    open_rows();
    const QString path = csv_path(userFolder_, QDate::currentDate());
    QString error;
    bool ok = write_statistics_csv(path, cursor_, labels_, kind_, &error);
    // Rebuilt by another desk while the file was written: the file is not kept.
    if (ok && !(error = foreign_rows()).isEmpty()) {
        QFile::remove(path);
        ok = false;
    }
    ui::default_pointer();
    // The pages start again from the first line, so that "&Page Suivante" shows them.
    cursor_.first();
    if (!ok) {
        ui::msg_box(error, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    ui::inform(QStringLiteral("le fichier des statistiques EXcel est ") + shown_path(path));
}

}  // namespace kv::statistics
