// The validation of a new line and its write: an article line (with the running total and
// the quantity on order of its article), a free-text line, or the pieces of a text article.
#include "purchasing/QV_gesfoucde.h"

#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "purchasing/order_store.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kv::purchasing {

namespace {

// The memo of a text article with its lines separated by CR LF, as the article stores it.
QString gesfoucde_memo(const QPlainTextEdit* box) {
    // Every line ending is first reduced to LF and then widened to CR LF. Widening directly would
    // turn an existing CR LF into CR CR LF. For example "a\r\nb\rc" becomes "a\nb\nc", then
    // "a\r\nb\r\nc".
    QString memo = box->toPlainText();
    memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo.replace(u'\r', u'\n');
    memo.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return memo;
}

}  // namespace

// Checks the line in the boxes, makes sure its numbers fit, and has ecrit_ligne write it. A failed
// check returns with the entry panel still open; past the checks, the order is shown again and the
// panel closed, whether or not the line was written.
void QV_gesfoucde::cmdValidlig_Click() {
    if (txtlg->text().isEmpty()) {
        ui::inform(QStringLiteral("N° ligne obligatoire"));
        focusTo(txtlg);
        return;
    }
    if (txtref->text().isEmpty()) {
        ui::inform(QStringLiteral("Référence obligatoire"));
        focusTo(txtref);
        return;
    }
    // A text article can take several consecutive numbers, and text is refused as a whole between
    // existing lines.
    if (txtaig->text() == QLatin1String("T") && inserting_) {
        ui::inform(QStringLiteral("impossible d'insérer du texte, il faut l'ajouter"));
        txtref->clear();
        focusTo(txtref);
        return;
    }
    // An article line: nothing is written while its quantity, price or discount is refused.
    if (txtaig->text() != QLatin1String("T") && !lineNumbersAccepted()) return;
    const int base = txtlg->text().toInt();
    // Type "T" covers two cases: reference "TX" is one free-text line, while another reference is
    // a text article whose memo is cut into pieces.
    const bool textArticle = txtaig->text() == QLatin1String("T") && txtref->text() != QLatin1String("TX");
    // The pieces of a text article take consecutive numbers: none may pass 999.
    const int last = next_line_number(txtlg->text() == QLatin1String("000") ? 0 : base) +
                     (textArticle ? static_cast<int>(memo_pieces(gesfoucde_memo(txtmemo)).size()) - 1 : 0);
    // The whole run is checked before anything is written. If the next number is 995, five pieces
    // end at 995 + 5 - 1 = 999 and pass, while six would end at 1000 and are refused.
    if (base > 996 || last > 999) {
        ui::inform(QStringLiteral("Document plein - ligne non crée"));
    } else {
        ecrit_ligne();
    }
    aff_commande();
    for (QWidget* w : std::initializer_list<QWidget*>{Frmopt, Frame2, Frmmaj}) w->hide();
    frmlig->show();
    if (!generating()) focusTo(Cmdajoutlig);
}

// Leaves the line entry without writing; the boxes keep their contents.
void QV_gesfoucde::cmdAnnlig_Click() {
    Frame2->hide();
    Frmmaj->hide();
    frmlig->show();
    focusTo(Cmdajoutlig);
}

// Builds one strcdel row from the boxes and writes nothing itself. The kind is "article", "text"
// or, for anything else, a piece of a text article, whose fac_li1 is left to the caller. The
// number is read from txtlg, so the caller sets that box first.
QVariantMap QV_gesfoucde::lineRow(const QString& kind) const {
    QVariantMap row;
    // The year is the last four characters of the document date, as in the header row:
    // "15/03/2024" gives "2024".
    row[QStringLiteral("fac_aa")] = Mskdatf->text().right(4);
    row[QStringLiteral("fac_no")] = txtno->text();
    // Padded to three digits, so 7 is stored as "007" and text order follows number order up to
    // 999.
    row[QStringLiteral("fac_lg")] = QStringLiteral("%1").arg(txtlg->text().toInt(), 3, 10, QChar(u'0'));
    row[QStringLiteral("fac_clt")] = Txtclt->text();
    row[QStringLiteral("fac_nbl")] = txtnbl->text();
    row[QStringLiteral("fac_cpt")] = QString();
    for (const char* f : {"fac_id1", "fac_id2", "fac_pvt", "fac_typ", "fac_ste", "fac_dst", "fac_dpr"})
        row[QString::fromLatin1(f)] = QString();
    if (kind == QLatin1String("article")) {
        // The delivery date goes in as its sort key, and only for an article whose txtaig is "O";
        // writeChange later writes the same column when the date changes.
        row[QStringLiteral("fac_imm")] = txtaig->text() == QLatin1String("O") ? xcdat : QString();
        row[QStringLiteral("fac_ref")] = txtref->text();
        row[QStringLiteral("fac_li1")] = txtli1->text();
        row[QStringLiteral("fac_li2")] = txtli2->text();
        const double q = read_number(txtqte->text());
        row[QStringLiteral("fac_qte")] = q;
        // Nothing is delivered yet, so the remainder equals the quantity ordered: 12 ordered gives
        // fac_qte 12, fac_qliv 0 and fac_qrel 12.
        row[QStringLiteral("fac_qliv")] = 0.0;
        row[QStringLiteral("fac_qrel")] = q;
        row[QStringLiteral("fac_pa")] = read_number(Txtpa->text());
        row[QStringLiteral("fac_px")] = read_number(Txtpx->text());
        row[QStringLiteral("fac_remx")] = read_number(Txtremx->text());
        row[QStringLiteral("fac_pv")] = read_number(Txtpv->text());
        row[QStringLiteral("fac_ht")] = read_number(Txtht->text());
        row[QStringLiteral("fac_tva")] = Txttva->text();
        row[QStringLiteral("fac_ttc")] = read_number(txtttc->text());
        row[QStringLiteral("fac_imp")] = Txtclt->text();
        row[QStringLiteral("fac_nho")] = txtnho->text();
        row[QStringLiteral("fac_tip")] = txttip->text();
        row[QStringLiteral("fac_dep")] = txtdep->text();
        row[QStringLiteral("fac_tar")] = Txttar->text();
        row[QStringLiteral("fac_fref")] = txtfref->text();
        return row;
    }
    // A free-text line and a piece of a text article.
    row[QStringLiteral("fac_imm")] = QString();
    row[QStringLiteral("fac_li2")] = QString();
    for (const char* f : {"fac_qte", "fac_qliv", "fac_qrel", "fac_pa", "fac_px", "fac_pv", "fac_ht", "fac_ttc"})
        row[QString::fromLatin1(f)] = 0.0;
    row[QStringLiteral("fac_tva")] = QStringLiteral("0");
    for (const char* f : {"fac_nho", "fac_tip", "fac_dep", "fac_tar", "fac_fimm", "fac_fref"})
        row[QString::fromLatin1(f)] = QString();
    if (kind == QLatin1String("text")) {
        row[QStringLiteral("fac_ref")] = QStringLiteral("TX");
        row[QStringLiteral("fac_li1")] = txtli1->text();
        row[QStringLiteral("fac_remx")] = 0.0;
    } else {
        // A piece keeps the reference of its text article, which ties the consecutive rows
        // together.
        row[QStringLiteral("fac_ref")] = txtref->text();
    }
    return row;
}

// Numbers the line, builds its row or rows, and hands them to write_order_line in one call. The
// running total and lineWritten_ move only after that call reports the header open.
void QV_gesfoucde::ecrit_ligne() {
    const int number = txtlg->text() == QLatin1String("000") ? 1 : next_line_number(txtlg->text().toInt());
    txtlg->setText(QString::number(number));
    // Runs before lineRow and before Txtht is read below, so the rows and the running total take
    // the amounts it leaves in the boxes.
    calc_ligne();
    const bool textLine = txtaig->text() == QLatin1String("T");
    const bool freeText = textLine && txtref->text() == QLatin1String("TX");
    double added = 0;
    std::vector<QVariantMap> rows;
    QString article;
    double onOrder = 0;
    if (textLine && !freeText) {
        // txtlg serves as the counter, because lineRow reads the number from it. Starting at 5,
        // three pieces become 005, 006 and 007 and leave the box at 8; the step back after the
        // loop returns it to 7, the last number used.
        for (const QString& piece : memo_pieces(gesfoucde_memo(txtmemo))) {
            QVariantMap row = lineRow(QStringLiteral("piece"));
            row[QStringLiteral("fac_li1")] = piece.left(30);
            rows.push_back(row);
            txtlg->setText(QString::number(txtlg->text().toInt() + 1));
        }
        txtlg->setText(QString::number(txtlg->text().toInt() - 1));
    } else if (freeText) {
        rows.push_back(lineRow(QStringLiteral("text")));
    } else {
        rows.push_back(lineRow(QStringLiteral("article")));
        // Text lines leave these three at zero or empty, so they add nothing to the total and name
        // no article to put on order.
        added = read_number(Txtht->text());
        article = txtref->text();
        onOrder = read_number(txtqte->text());
    }
    // Written only under the very header row this window created or opened, still there and
    // not transferred.
    if (header_.number != txtno->text() || header_.year != txtaa->text()) pinHeader(0);
    const OrderHeaderState state = write_order_line(Db1, rows, article, onOrder, sourceMark_, header_);
    // A header that is gone or transferred is reported to the operator, and bl_ht stays without
    // the amount of the line that was not recorded.
    if (state != OrderHeaderState::Open) {
        ui::inform(order_gone_text(txtno->text(), state, QStringLiteral("La ligne n'est pas enregistrée.")));
        return;
    }
    bl_ht += added;
    lineWritten_ = true;
}

}  // namespace kv::purchasing
