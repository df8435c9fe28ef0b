// The clearing of the card and the display of one article.
#include "master/QV_artges.h"
#include "data/coded_lists.h"
#include "master/article_pricing.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace kv::master {

namespace {


// Account defaults of a new article of company code QX, by company name.
struct AccountDefaults {
    // Compared with the company's name as a whole and with case, so a row serves only an exact
    // match.
    const char* company;
    // The five accounts are written to the boxes without passing through check_account. They must
    // begin with the classes account_box gives for QX: 6 for cpta, 7 for the other four.
    const char* cpt;
    const char* cpte;
    const char* cpta;
    const char* cpts;
    const char* cptm;
};
// A QX company without a row here starts a new article with blank accounts.
constexpr AccountDefaults kAccountDefaults[] = {
    {"VELDRIN", "70700600", "70701000", "60700500", "70701100", "70700800"},
    {"HALDERWYN", "70700550", "70100503", "60000000", "70100503", "70700550"},
};

}  // namespace

void QV_artges::set_radio(QButtonGroup* group, int index) {
    // An index without a button is ignored and the group keeps its selection. The clicked signal
    // is not emitted, so a caller that needs the option's rule must run it itself.
    if (QAbstractButton* b = group->button(index)) b->setChecked(true);
}

// Gives -1 when no button of the group is checked.
int QV_artges::radio(QButtonGroup* group) const { return group->checkedId(); }

// Only the first row is read. An empty result can mean no row or an empty label; callers that must
// tell them apart pass found, which may be null otherwise.
QString QV_artges::lookup_label(const QString& sql, const QVariantList& params, const QString& field,
                                bool* found) const {
    auto rs = Db1.openRecordset(sql, params);
    if (found) *found = !rs.eof();
    return rs.eof() ? QString() : rs.text(field);
}

// Restores every default that fill_from_row may leave standing, because that method skips most
// null columns. It also empties txtref, so a caller sets the reference afterwards.
void QV_artges::raz_fiche() {
    const artges::Company c = company();
    txtref->clear();
    Txtrfou->clear();
    Frame4->hide();
    // The order of this array must match that of the values taken from the defaults table below,
    // since the two are paired by index.
    QLineEdit* accounts[] = {Txtcpt, Txtcpte, Txtcpta, Txtcpts, Txtcptm};
    for (QLineEdit* e : accounts) e->clear();
    if (add_mode() && c.qx()) {
        for (const auto& d : kAccountDefaults) {
            if (c.name != QLatin1String(d.company)) continue;
            const char* values[] = {d.cpt, d.cpte, d.cpta, d.cpts, d.cptm};
            for (int i = 0; i < 5; ++i) accounts[i]->setText(QString::fromLatin1(values[i]));
        }
    }
    for (QLineEdit* e : {txtli1, txtli2, txtli3, txtli1a, txtli2a, txtli3a, txttip, txtlpp, Txttyp,
                         Txthom, txtste, txtfou, txtnho, Txtcrp, txtrefequiv})
        e->clear();
    txtfam->setText(QStringLiteral("000"));
    txtsfam->setText(QStringLiteral("000"));
    // The default code at the rate the company's table gives it, shown from the start: the
    // prices typed before the VAT box is left are computed at the rate the card shows.
    Txttva->setText(kDefaultVatCode);
    xtaux = default_vat_rate(Db1);
    Label10->setText(format_rate(xtaux));
    for (QLineEdit* e : {Txtpv1, txtttc, Txtres, Txtrem, Txtmin}) e->setText(QStringLiteral("0"));
    Txttar->setText(QStringLiteral("T"));
    // These figures are members, not boxes. Without the reset, a null stock or order quantity in
    // the next row would leave the previous article's number in place.
    txtpam = txtdpa = txtstk = txtcdec = txtcdef = 0;
    txtmemo->clear();
    for (QLabel* l : {Label33, Label7, Label8, Label2, Label41}) l->clear();
    set_radio(Option1, 1);
    // A kind option that the clearing selects runs its own rule in an entry mode, so that the
    // boxes it enables (type, CE marking, sterilisation) follow the options.
    for (auto [group, n] : {std::pair{Option3, 3}, {Option4, 4}, {Option5, 5}}) {
        // The state is read before the option is moved. A group standing on 1 goes to 0 and runs
        // its rule in an entry mode; one already on 0 runs nothing.
        const bool changed = radio(group) == 1;
        set_radio(group, 0);
        if (changed && entry_mode()) kind_clicked(n, 0);
    }
    set_radio(Option6, 0);
    set_radio(Option8, 0);
    set_radio(Option9, 0);
    txttypste->setText(QStringLiteral("0"));
    txtfabriq->setText(QStringLiteral("000"));
    txtdistri->setText(QStringLiteral("000000"));
    txtaig->setText(QStringLiteral("O"));
    for (size_t i = 0; i < 5; ++i) {
        txtlpp_slots[i]->clear();
        lbllpp[i]->clear();
    }
    lpp_loaded = false;
    // The refills come after txtdistri, txttypste and txtfabriq have their defaults back;
    // fill_from_row keeps the same order, code first and refill second.
    if (c.tambrix()) remplit_distributeur();
    remplir_type_sterilisation();
    remplir_fabricant_legal();
    load_supplier_quotes(false);
    // The rule runs only when the option really moves to 0.
    if (c.qx() && radio(Option7) != 0) {
        set_radio(Option7, 0);
        Option7_clicked();
    }
    DBGrid8->hide();
}

void QV_artges::affiche_article() {
    auto& g = gv();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame7, Frame2}) w->show();
    show_frame(Frame01);
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid2, DBGrid11, Image3, Frame8, Frame10, Frmmaj, Frame4})
        w->hide();
    // The clearing must come before the reference is chosen, since it empties txtref, and before
    // the row is read, since its defaults show through null columns.
    raz_fiche();

    bool fromCurrentRow = false;
    // The reference comes from ref_fab first, then from the shared ref_sel, and otherwise from the
    // current row of Rs1. The one used is emptied so that it serves once; if both are set, ref_sel
    // waits for the next call. Only the current row needs no new query.
    if (!ref_fab.isEmpty()) {
        txtref->setText(ref_fab);
        ref_fab.clear();
    } else if (g.ref_sel.isEmpty()) {
        txtref->setText(Rs1.text(QStringLiteral("art_ref")));
        fromCurrentRow = true;
    } else {
        txtref->setText(g.ref_sel);
        g.ref_sel.clear();
    }
    if (!fromCurrentRow)
        run_articles(QStringLiteral("select * from strarticle where art_ref = ?"), {txtref->text()});
    ancref = txtref->text();
    fill_from_row();
}

void QV_artges::fill_from_row() {
    const artges::Company c = company();
    // The card is kept from the row itself, before the boxes reformat the amounts.
    // affiche_multi_lpp later adds the multi-LPP codes to it.
    card_ = artges::article_card(Rs1, c);
    // A null column leaves the box as raz_fiche set it: a null art_fam, for example, still shows
    // "000".
    auto put = [this](const char* field, QLineEdit* box) {
        const QVariant v = Rs1.value(QString::fromLatin1(field));
        if (!v.isNull()) box->setText(v.toString());
    };
    auto amount = [this](const char* field) {
        return format_amount(Rs1.number(QString::fromLatin1(field)));
    };
    auto number = [this](const char* field, double& into) {
        const QVariant v = Rs1.value(QString::fromLatin1(field));
        if (!v.isNull()) into = v.toDouble();
    };

    put("art_rfou", Txtrfou);
    put("art_cpt", Txtcpt);
    put("art_cpte", Txtcpte);
    put("art_cpta", Txtcpta);
    put("art_cpts", Txtcpts);
    put("art_cptm", Txtcptm);
    put("art_li1", txtli1);
    put("art_li2", txtli2);
    if (c.tambrix()) {
        put("art_li3", txtli3);
        put("art_li1a", txtli1a);
        put("art_li2a", txtli2a);
        put("art_li3a", txtli3a);
        put("art_refeq", txtrefequiv);
        put("art_typste", txttypste);
        remplir_type_sterilisation();
        put("art_fab", txtfabriq);
    }
    if (c.qx()) {
        // For QX art_fab holds "OUI" or "NON", while the branch above reads the same column as a
        // code for txtfabriq. Any other value, null included, leaves option 0.
        set_radio(Option10, 0);
        const QString fab = Rs1.text(QStringLiteral("art_fab"));
        if (fab == QLatin1String("OUI")) set_radio(Option10, 0);
        if (fab == QLatin1String("NON")) set_radio(Option10, 1);
    }
    put("art_tip", txttip);
    put("art_lpp", txtlpp);
    put("art_typ", Txttyp);
    put("art_hom", Txthom);
    put("art_ste", txtste);
    put("art_fam", txtfam);
    if (c.qx()) put("art_sfam", txtsfam);
    put("art_fou", txtfou);
    put("art_nho", txtnho);
    put("art_tva", Txttva);
    Txtpv1->setText(amount("art_pv1"));
    txtttc->setText(amount("art_ttc"));
    Txtres->setText(amount("art_res"));
    put("art_tar", Txttar);
    Txtrem->setText(Rs1.text(QStringLiteral("art_rem")));
    txtpam = Rs1.number(QStringLiteral("art_pam"));
    number("art_dpa", txtdpa);
    number("art_stk", txtstk);
    if (!Rs1.value(QStringLiteral("art_min")).isNull())
        Txtmin->setText(QString::number(Rs1.number(QStringLiteral("art_min")), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
    number("art_cdec", txtcdec);
    number("art_cdef", txtcdef);
    put("art_aig", txtaig);
    put("art_crp", Txtcrp);
    if (!Rs1.value(QStringLiteral("art_memo")).isNull()) txtmemo->setPlainText(Rs1.text(QStringLiteral("art_memo")));
    // A row with art_aig "T" is a text line: it skips the distributor and the category, and leaves
    // the method before the lookups.
    const bool text = txtaig->text() == QLatin1String("T");
    if (c.tambrix() && !text) {
        put("art_distri", txtdistri);
        remplit_distributeur();
    }
    if (!text && !Rs1.value(QStringLiteral("art_cat")).isNull()) {
        const QString cat = Rs1.text(QStringLiteral("art_cat"));
        // "T" selects 0 and "L" selects 1; any other value that is not null selects 2. A null
        // category keeps the 1 set by raz_fiche.
        set_radio(Option1, cat == QLatin1String("T") ? 0 : cat == QLatin1String("L") ? 1 : 2);
    }
    Frame1->show();

    if (text) {
        Frame3->show();
        for (QWidget* w : std::initializer_list<QWidget*>{Frame7, Frame2, Frame12}) w->hide();
        Txtop1->setText(QStringLiteral("T"));
        Txtop2->setText(QStringLiteral("N"));
        Txtop3->setText(QStringLiteral("N"));
        return;
    }

    load_supplier_quotes(false);
    DBGrid11->show();
    Image3->show();
    Frame3->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame6, Frame7, Frame2, Frame12}) w->show();

    // One flag serves the lookups in turn, and each call sets it anew. No row shows the
    // unknown-code text, while a row with an empty label leaves the label as it is.
    bool found = false;
    const QString tips = lookup_label(QStringLiteral("select lib_tips from strpartips where cod_tips = ?"),
                                      {txttip->text()}, QStringLiteral("lib_tips"), &found);
    if (!found) Label2->setText(kUnknownCode);
    else if (!tips.isEmpty()) Label2->setText(tips);
    const QString lpp = lookup_label(QStringLiteral("select lpp_lib from strlpp where lpp_code = ?"),
                                     {txtlpp->text()}, QStringLiteral("lpp_lib"), &found);
    // "MULTI" has no row of its own in strlpp, so failing to find it is normal and gets its own
    // wording.
    if (!found)
        Label41->setText(txtlpp->text() == QLatin1String("MULTI") ? QStringLiteral(" Plusieurs LPP") : kUnknownCode);
    else if (!lpp.isEmpty()) Label41->setText(lpp);

    Txtop1->setText(QStringLiteral("A"));
    // This must run before the options are set below, because it writes the Txtop2 and Txtop3 they
    // are read from.
    show_kind(txtaig->text());

    Label8->setText(data::list_label(Db1, QStringLiteral("A"), txtfam->text()).value_or(kUnknownCode));
    // "000", the code every article gets until one is chosen, is no manufacturer: nothing to name.
    if (c.qx())
        Label43->setText(txtsfam->text().trimmed() == QLatin1String("000")
                             ? QString()
                             : data::list_label(Db1, QStringLiteral("W"), txtsfam->text()).value_or(kUnknownCode));
    Label7->setText(QStringLiteral(" "));
    const QString fou = lookup_label(QStringLiteral("select fou_nom from strfournis where fou_cod = ?"),
                                     {txtfou->text()}, QStringLiteral("fou_nom"), &found);
    if (!found) Label7->setText(kUnknownCode);
    else if (!fou.isEmpty()) Label7->setText(fou);

    // The label and the rate come from one lookup, so the prices computed later from xtaux follow
    // the rate on screen.
    const VatLookup vat = lookup_vat_rate(Db1, Txttva->text());
    Label10->setText(vat.label);
    xtaux = vat.rate;

    // Any other value of art_tar leaves the option as it stands. Its rule is not run here.
    if (Txttar->text() == QLatin1String("H")) set_radio(Option7, 0);
    if (Txttar->text() == QLatin1String("T")) set_radio(Option7, 1);
    // Kind "O" gives 0 for both Option4 and Option5, "K" gives 0 and 1, "N" gives 1 and 1. Option3
    // is 0 here because Txtop1 has just been set to "A".
    set_radio(Option3, Txtop1->text() == QLatin1String("T") ? 1 : 0);
    set_radio(Option4, Txtop2->text() == QLatin1String("O") ? 0 : 1);
    set_radio(Option5, Txtop3->text() == QLatin1String("O") ? 0 : 1);

    set_radio(Option6, 0);
    Option6->button(1)->setVisible(c.tambrix());
    if (c.tambrix()) remplir_type_sterilisation();
    Frame8->hide();

    // The fabrication button and the legal manufacturer list exclude each other: type "F" shows
    // the first and hides the second.
    const bool manufactured = Txttyp->text() == QLatin1String("F");
    cmdfabrication->setVisible(manufactured);
    if (!manufactured && c.tambrix()) {
        Label73->show();
        Combo5->show();
        remplir_fabricant_legal();
    }
    if (manufactured) {
        Label73->hide();
        Combo5->hide();
    }
}

// The caption, the regulatory boxes and the working boxes of a kind of real article.
void QV_artges::show_kind(const QString& kind) {
    // Only "O", "K" and "N" are handled. Another kind returns before the last line, so captions,
    // values and enabled boxes stay as they were.
    const bool tracked = kind == QLatin1String("O");
    if (tracked) {
        Txtop2->setText(QStringLiteral("O"));
        Txtop3->setText(QStringLiteral("O"));
        Label3->setText(QStringLiteral("N° HOMOLOGATION :"));
        Frame7->show();
        Label33->setText(QStringLiteral("Article tenu en stock et suivi"));
    } else if (kind == QLatin1String("K") || kind == QLatin1String("N")) {
        Txtop2->setText(kind == QLatin1String("K") ? QStringLiteral("O") : QStringLiteral("N"));
        Txtop3->setText(QStringLiteral("N"));
        Label3->setText(QStringLiteral("CODE CE :"));
        // Without tracking, the values just read from the row are replaced by "N" on the card, and
        // the boxes are then locked.
        Txthom->setText(QStringLiteral("N"));
        txtste->setText(QStringLiteral("N"));
        Label33->setText(kind == QLatin1String("K") ? QStringLiteral("Article tenu en stock et non suivi")
                                                    : QStringLiteral("Article non tenu en stock et non suivi"));
    } else {
        return;
    }
    // This also unlocks the three boxes when a tracked article follows one that had them locked.
    for (QLineEdit* e : {Txttyp, Txthom, txtste}) e->setEnabled(tracked);
}

}  // namespace kv::master
