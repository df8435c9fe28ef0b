/*
 * Prints a statistics selection in one forward pass, summing neighbouring rows of equal key into
 * lines and the lines into totals. print_statistics builds a StaedtPrintRun, whose run() rewinds
 * the cursor and picks a loop of one, two or three levels from the kind. Each loop takes keys and
 * names from a group's first row, adds the rows with cumul_ligne, then calls ligne_edition, which
 * prints the sums and carries them into the totals. The methods share the position Y and the x_
 * and tot_ sums, so their order matters, and the selection must arrive sorted by its keys.
 */
#include "statistics/staedt_print.h"

#include "master/vat_rule.h"
#include "platform/print/column_text.h"
#include "shell/QV_imprime.h"
#include "statistics/staedt_kinds.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace kv::statistics {

// The limit is tested after a line is printed, so it stays short of the frame's bottom. In
// portrait, a one-row line that starts from 14300 lands at 14600, still above the bottom edge at
// 15000 drawn by entete_edition.
double page_length(int format) { return format == 0 ? 14300 : 10000; }

// Up to six significant digits and no trailing zeros, with a point as decimal mark: 20 gives "20
// %" and 5.5 gives "5.5 %".
QString vat_rate_text(double rate) {
    return QString::number(rate, 'g', 6) + QStringLiteral(" %");
}

namespace {

// The gross is left out of the printed figures only; ligne_edition still adds it to tot_brut,
// which closing_total tests.
bool staedt_no_gross(const QString& company) {
    return company == QLatin1String("QX") || company == QLatin1String("CH") || company == QLatin1String("ZK");
}

// The leading number of a text, with a point as decimal mark; 0 when there is none.
double staedt_leading_number(const QString& text) {
    // The scan accepts one sign, then digits with at most one point, and stops at the first other
    // character: "12.50 EUR" gives 12.5, "12,50" gives 12 and "1.2.3" gives 1.2. A lone sign or
    // point does not convert, and so gives 0.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    bool point = false;
    while (i < t.size() && (t[i].isDigit() || (!point && t[i] == QLatin1Char('.')))) {
        if (t[i] == QLatin1Char('.')) point = true;
        ++i;
    }
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    return ok ? v : 0.0;
}

// How a kind is grouped: twoLevel selects the loop that reads key2, and passOver drops the leading
// rows whose key1 field is NULL.
struct StaedtPrintKind {
    Key key1;
    Key key2;  // Key::invoice: none
    bool twoLevel;
    bool passOver;
};

// Kind "52" has no entry because run() sends it to three_level before asking. A kind that is not
// in the table prints as one level keyed on Key::clt, with no row passed over.
StaedtPrintKind staedt_print_kind(const QString& kind) {
    static const QHash<QString, StaedtPrintKind> kinds = {
        {"99", {Key::month, Key::invoice, false, false}}, {"98", {Key::accountVat, Key::invoice, false, false}},
        {"97", {Key::fou, Key::invoice, false, false}},   {"1", {Key::clt, Key::invoice, false, false}},
        {"2", {Key::ref, Key::invoice, false, false}},    {"3", {Key::fam, Key::invoice, false, false}},
        {"4", {Key::cdf, Key::invoice, false, false}},    {"9", {Key::rep, Key::invoice, false, false}},
        {"13", {Key::chr, Key::invoice, false, true}},    {"15", {Key::dept, Key::invoice, false, true}},
        {"96", {Key::fou, Key::ref, true, false}},        {"5", {Key::clt, Key::ref, true, false}},
        {"51", {Key::clt, Key::fam, true, false}},        {"6", {Key::ref, Key::clt, true, false}},
        {"7", {Key::fam, Key::ref, true, true}},          {"8", {Key::cdf, Key::clt, true, true}},
        {"10", {Key::rep, Key::clt, true, false}},        {"11", {Key::cdf, Key::ref, true, true}},
        {"12", {Key::fam, Key::clt, true, true}},         {"14", {Key::chr, Key::ref, true, true}},
        {"16", {Key::dept, Key::ref, true, true}},        {"17", {Key::dept, Key::clt, true, true}},
    };
    return kinds.value(kind, {Key::clt, Key::invoice, false, false});
}

// The vertical rules between the columns of the figures.
constexpr std::array<double, 8> kColumnRules = {5000, 6200, 7400, 8600, 9730, 10400, 11500, 12600};

// One run over one selection. It holds references to the printer, the cursor, the labels and the
// request, so all of them must outlive it.
class StaedtPrintRun {
public:
    StaedtPrintRun(print::Printer& p, StatCursor& c, Labels& l, const PrintRequest& r)
        : p_(p), c_(c), labels_(l), r_(r), texts_(kind_texts(r.kind)) {}

    void run();

private:
    void at(double x, double y, const QString& text) {
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.printInline(text);
    }
    // An amount with its right edge at `edge`, kept clear of the column rule before it.
    void right(double edge, double y, const QString& text) {
        double left = 0;
        // The rules are in ascending order, so the last one below the edge wins: an edge at 7200
        // gives the rule at 6200, and one at 11100 gives 10400. A rule added out of order would
        // give the wrong left limit.
        for (double rule : kColumnRules)
            if (rule < edge) left = rule;
        print_right_within(p_, left, edge, y, text);
    }

    // The name or label of a first-level group, from its first row.
    QString name1(const QString& code);
    // The code and label of a second-level group, from its first row.
    QString label2(Key key, const QString& code);

    void entete_edition();
    void cumul_ligne();
    void clear_line() { x_brut = x_net = x_achat = x_marge = x_qte = 0; }
    void ligne_edition();
    void total_edition();
    void page_break();
    void closing_total();
    void one_level(const StaedtPrintKind& k);
    void two_level(const StaedtPrintKind& k);
    void three_level();

    print::Printer& p_;
    StatCursor& c_;
    Labels& labels_;
    const PrintRequest& r_;
    const KindTexts& texts_;

    double Y = 0;
    // x_cli and x_nom are members because entete_edition prints them again on each page that a
    // group runs over.
    QString texte, x_cli, x_nom, x_art, x_lib, x_lpp;
    double x_pvlpp = 0;
    // The sums of the line being built: clear_line empties them before a group and cumul_ligne
    // fills them. The tot_ sums below gather finished lines, up to the end of a first-level group
    // or of the whole run.
    double x_brut = 0, x_net = 0, x_achat = 0, x_marge = 0, x_qte = 0;
    double tot_brut = 0, tot_net = 0, tot_achat = 0, tot_marge = 0, totgqte = 0, totgene = 0;
};

// Several kinds read the name from the current row, so this must be called before the loop moves
// the cursor past the group's first row. Kinds not named here get an empty name.
QString StaedtPrintRun::name1(const QString& code) {
    const QString& k = r_.kind;
    if (k == QLatin1String("1") || k == QLatin1String("5") || k == QLatin1String("51") || k == QLatin1String("52"))
        return c_.text(F::nom);
    if (k == QLatin1String("2") || k == QLatin1String("6")) return c_.text(F::li1);
    if (k == QLatin1String("3") || k == QLatin1String("7") || k == QLatin1String("12"))
        return labels_.list_label(QStringLiteral("A"), code);
    if (k == QLatin1String("4") || k == QLatin1String("8") || k == QLatin1String("11"))
        return labels_.list_label(QStringLiteral("C"), code);
    if (k == QLatin1String("9") || k == QLatin1String("10")) return labels_.list_label(QStringLiteral("R"), code);
    if (k == QLatin1String("13") || k == QLatin1String("14")) return labels_.surgeon(code);
    return {};
}

// Like name1, this reads the row under the cursor and must come before the group is summed. The
// three cases cover the second keys that the two-level kinds use.
QString StaedtPrintRun::label2(Key key, const QString& code) {
    switch (key) {
    case Key::ref: return c_.text(F::li1);
    case Key::clt: return c_.text(F::nom);
    case Key::fam: return labels_.list_label(QStringLiteral("A"), code);
    default: return {};
    }
}

// Draws the heading and the frame of a page, then sets Y to 1000, so the first line of a page
// prints at 1300. The two- and three-level loops must set x_cli and x_nom first, as the heading
// shows them.
void StaedtPrintRun::entete_edition() {
    const bool landscape = r_.format != 0;
    const double width = landscape ? 13700 : 11500;
    const double bottom = landscape ? 10500 : 15000;
    p_.setFontName(QStringLiteral("Courier New"));
    p_.setFontSize(12);
    p_.setFontBold(true);
    at(20, 0, texts_.printTitle + QStringLiteral(" Du ") + r_.mskdeb + QStringLiteral(" au ") + r_.mskfin);
    p_.setFontSize(8);
    at(10000, 0, QStringLiteral("Page : "));
    at(11000, 0, QString::number(p_.page()));
    QString group;
    if (r_.kind == QLatin1String("97")) group = r_.title;
    else if (!texts_.printGroupLabel.isEmpty()) group = texts_.printGroupLabel + x_cli + QLatin1Char(' ') + x_nom;
    at(0, 300, fill_after(group, 120));
    at(0, 800, fill_after(texts_.printLabelHeading, 32));
    if (r_.kind == QLatin1String("98")) {
        at(6500, 800, QStringLiteral("Montant"));
    } else {
        if (r_.company != QLatin1String("QX") && r_.company != QLatin1String("CH")) at(5300, 800, QStringLiteral("MT BRUT"));
        at(6500, 800, QStringLiteral("MT NET"));
        at(7600, 800, QStringLiteral("MT ACHAT"));
        at(9100, 800, QStringLiteral("MARGE"));
        at(9900, 800, QStringLiteral(" % "));
        at(10600, 800, QStringLiteral("QTE"));
        if (r_.format == 1) {
            at(11700, 800, QStringLiteral("PU/NET"));
            at(12800, 800, QStringLiteral("PU/ACHAT"));
        } else if (r_.format == 2) {
            at(11700, 800, QStringLiteral("LPP"));
            at(12800, 800, QStringLiteral("PVTTC LPP"));
        }
    }
    p_.box(0, 500, width, 1000);
    p_.box(0, 1000, width, bottom);
    // The last two rules belong to the landscape formats.
    for (std::size_t i = 0; i < kColumnRules.size() - (landscape ? 0 : 2); ++i)
        p_.line(kColumnRules[i], 500, kColumnRules[i], bottom);
    // Lines print in plain type. This also ends the bold that total_edition left on when it closed
    // the group before.
    p_.setFontBold(false);
    Y = 1000;
}

void StaedtPrintRun::cumul_ligne() {
    x_qte += c_.number(F::qte);
    x_brut += c_.number(F::brut);
    x_net += c_.number(F::net);
    x_achat += c_.number(F::achat);
    x_marge += c_.number(F::marge);
}

// Prints one line from the x_ sums, then adds them to the totals, so it must run once per group,
// after the last cumul_ligne and before the next clear_line.
void StaedtPrintRun::ligne_edition() {
    Y += 300;
    // The code and its name or label inside their column, before the first figure's rule:
    // smaller where the column does not hold them, on the rows under them where no size does,
    // the next line coming under the last of them.
    const int rows = print::print_column(p_, 50, Y, kColumnRules[0], texte);
    // The figures stay beside the first row of the label, and Y moves down only at the end. With Y
    // at 1000 and a label of three rows, the figures print at 1300, Y ends at 1700 and the next
    // line comes at 2000.
    const double under = 200.0 * std::max(0, rows - 1);
    // This kind shows and totals the net alone; the other totals stay at 0, and closing_total
    // prints only the net for it.
    if (r_.kind == QLatin1String("98")) {
        right(7200, Y, amount(x_net));
        tot_net += x_net;
        Y += under;
        return;
    }
    const bool ch = r_.company == QLatin1String("CH");
    if (!staedt_no_gross(r_.company)) right(6000, Y, amount(x_brut));
    right(7200, Y, amount(x_net));
    right(8400, Y, ch ? amount3(x_achat) : amount(x_achat));
    right(9600, Y, ch ? amount3(x_marge) : amount(x_marge));
    // The rate is worked out from the summed margin and net, not averaged over the rows, so large
    // rows weigh more.
    right(10300, Y, amount(margin_rate(x_marge, x_net)));
    right(11100, Y, amount(x_qte));
    if (r_.format == 1) {
        // Average unit prices: a net of 150 for a quantity of 4 prints 37.50. The tests keep a
        // quantity of 0, as when returns cancel sales, from dividing by zero.
        right(12500, Y, amount(x_net == 0 || x_qte == 0 ? 0 : x_net / x_qte));
        right(13700, Y, amount(x_achat == 0 || x_qte == 0 ? 0 : x_achat / x_qte));
    } else if (r_.format == 2) {
        right(12500, Y, x_lpp);
        right(13500, Y, amount(x_pvlpp));
    }
    totgqte += x_qte;
    tot_brut += x_brut;
    tot_net += x_net;
    tot_achat += x_achat;
    tot_marge += x_marge;
    Y += under;
}

// Closes a first-level group. The figures must be printed before the totals are cleared, and the
// totals cleared before the next group adds to them.
void StaedtPrintRun::total_edition() {
    p_.setFontBold(true);
    Y += 200;
    p_.box(0, Y, 11500, Y + 700);
    Y += 300;
    at(50, Y, QStringLiteral("TOTAL : "));
    if (!staedt_no_gross(r_.company)) right(6000, Y, amount(tot_brut));
    right(7200, Y, amount(tot_net));
    right(8400, Y, amount(tot_achat));
    right(9600, Y, amount(tot_marge));
    right(10300, Y, amount(margin_rate(tot_marge, tot_net)));
    right(11100, Y, amount(totgqte));
    tot_brut = tot_net = tot_achat = tot_marge = totgqte = totgene = 0;
    // A new page is opened only when another group follows, so the document does not end on a
    // blank page. The caller's loop then draws the heading, which sets Y again.
    if (!c_.eof()) {
        p_.newPage();
        Y = 100;
    }
}

// Called after each printed line. At the end of the selection it does nothing, so the total that
// follows stays on the page of the last line. Otherwise the new page repeats the heading of the
// current group.
void StaedtPrintRun::page_break() {
    if (c_.eof()) return;
    if (Y > page_length(r_.format)) {
        p_.newPage();
        Y = 100;
        entete_edition();
    }
}

void StaedtPrintRun::closing_total() {
    const bool k98 = r_.kind == QLatin1String("98");
    // total_edition has already cleared the totals of the two- and three-level kinds, so they stop
    // here and get no second total. An empty selection stops here too, except for kind "98", which
    // prints its net total even at 0.
    if (!k98 && tot_brut == 0) return;
    p_.setFontBold(true);
    Y += 200;
    p_.box(0, Y, 11500, Y + 700);
    Y += 300;
    at(50, Y, QStringLiteral("TOTAL : "));
    if (k98) {
        right(7200, Y, amount(tot_net));
        return;
    }
    x_brut = tot_brut;
    x_net = tot_net;
    x_achat = tot_achat;
    x_marge = tot_marge;
    x_qte = totgqte;
    if (!staedt_no_gross(r_.company) && r_.company != QLatin1String("ZK")) right(6000, Y, amount(x_brut));
    right(7200, Y, amount(x_net));
    right(8400, Y, amount(x_achat));
    right(9600, Y, amount(x_marge));
    right(10300, Y, amount(margin_rate(x_marge, x_net)));
    right(11100, Y, amount(x_qte));
}

void StaedtPrintRun::one_level(const StaedtPrintKind& k) {
    entete_edition();
    // Only the rows at the head of the selection are skipped, which relies on the order putting
    // rows with a NULL key first. Rows whose key is an empty text are kept and form a group.
    if (k.passOver)
        while (!c_.eof() && key_null(c_, k.key1)) c_.next();
    while (!c_.eof()) {
        clear_line();
        const QString code = key_of(c_, k.key1);
        // Kind "98": the account and the rate of the group's first row.
        const QString account = c_.text(F::imp);
        const QString vatCode = c_.text(F::tva);
        const QString datf = c_.text(F::datf);
        QString name = name1(code);
        // The body runs before the test, so each pass takes at least one row and the outer loop
        // always advances.
        do {
            cumul_ligne();
            c_.next();
        } while (!c_.eof() && key_of(c_, k.key1) == code);
        // The month key "202403" prints as "03/2024".
        if (r_.kind == QLatin1String("99")) {
            texte = code.mid(4, 2) + QLatin1Char('/') + code.left(4);
        } else if (r_.kind == QLatin1String("98")) {
            // The date is turned from "20240315" into "15/03/2024" for line_vat_rate. It comes
            // from the group's first row, so one date decides the rate shown for the whole group.
            const QString date = datf.mid(6, 2) + QLatin1Char('/') + datf.mid(4, 2) + QLatin1Char('/') + datf.left(4);
            const double rate = master::line_vat_rate(labels_.vat_rate(vatCode), date, r_.company);
            const auto label = labels_.account(account);
            texte = label ? account + QStringLiteral(" - ") + *label + QStringLiteral(" - tva : ")
                          : account + QStringLiteral(" - Compte inconnu - tva : ");
            texte += vat_rate_text(rate);
        } else {
            // The supplier is looked up by code, not read from the row, so this can wait until the
            // cursor has moved on.
            if (r_.kind == QLatin1String("97")) name = labels_.supplier(code);
            texte = code + QStringLiteral("  ") + name;
        }
        ligne_edition();
        page_break();
    }
}

// Each first-level group starts with its own heading and ends with its own total; total_edition
// opens the page for the next one.
void StaedtPrintRun::two_level(const StaedtPrintKind& k) {
    if (k.passOver)
        while (!c_.eof() && key_null(c_, k.key1)) c_.next();
    while (!c_.eof()) {
        x_cli = key_of(c_, k.key1);
        x_nom = name1(x_cli);
        entete_edition();
        while (!c_.eof() && key_of(c_, k.key1) == x_cli) {
            clear_line();
            x_art = key_of(c_, k.key2);
            x_lib = label2(k.key2, x_art);
            if (r_.kind == QLatin1String("5")) {
                x_lpp = c_.text(F::imp);
                x_pvlpp = c_.isNull(F::pvt) ? 0 : staedt_leading_number(c_.text(F::pvt));
            }
            do {
                cumul_ligne();
                c_.next();
            } while (!c_.eof() && key_of(c_, k.key2) == x_art && key_of(c_, k.key1) == x_cli);
            // The two spaces keep the code apart from the label.
            texte = x_art + QStringLiteral("  ") + x_lib;
            ligne_edition();
            page_break();
        }
        total_edition();
    }
}

// Groups by client, then family, then invoice. Each row is added twice: to the local sums of its
// invoice, and through cumul_ligne to the family's sums, which ligne_edition prints and adds to
// the client's totals.
void StaedtPrintRun::three_level() {
    while (!c_.eof()) {
        x_cli = c_.text(F::clt);
        x_nom = c_.text(F::nom);
        entete_edition();
        while (!c_.eof() && c_.text(F::clt) == x_cli) {
            clear_line();
            x_art = c_.text(F::fam);
            x_lib = labels_.list_label(QStringLiteral("A"), x_art);
            Y += 400;
            // The family's title may take several rows; Y moves down 200 for each row after the
            // first, so that the invoices start under the last one.
            Y += 200.0 * std::max(0, print::print_column(p_, 50, Y, kColumnRules[0], x_art + QStringLiteral("  ") + x_lib) - 1);
            while (!c_.eof() && c_.text(F::fam) == x_art && c_.text(F::clt) == x_cli) {
                double iq = 0, ib = 0, in = 0, ia = 0, im = 0;
                const QString invoice = key_of(c_, Key::invoice);
                const QString number = c_.text(F::no);
                // All three keys are tested because an invoice can hold several families: its
                // lines of another family must go under that family's title.
                while (!c_.eof() && key_of(c_, Key::invoice) == invoice && c_.text(F::fam) == x_art &&
                       c_.text(F::clt) == x_cli) {
                    iq += c_.number(F::qte);
                    ib += c_.number(F::brut);
                    in += c_.number(F::net);
                    ia += c_.number(F::achat);
                    im += c_.number(F::marge);
                    cumul_ligne();
                    c_.next();
                }
                Y += 200;
                at(4000, Y, number);
                if (r_.company != QLatin1String("ZK")) right(6000, Y, amount(ib));
                right(7200, Y, amount(in));
                right(8400, Y, amount(ia));
                right(9600, Y, amount(im));
                right(10300, Y, amount(margin_rate(im, in)));
                right(11100, Y, amount(iq));
                page_break();
            }
            texte = x_art + QStringLiteral("  ") + x_lib;
            // The box is drawn before ligne_edition moves Y down by 300, so the family's total
            // falls inside it: with Y at 2000 the box runs from 2200 to 2500 and the line prints
            // at 2300.
            p_.box(0, Y + 200, 11500, Y + 500);
            ligne_edition();
            page_break();
        }
        total_edition();
    }
}

// Rewinds first, so the cursor may arrive at any row. The document is ended even when the
// selection is empty.
void StaedtPrintRun::run() {
    tot_brut = tot_net = tot_achat = tot_marge = totgqte = totgene = 0;
    c_.first();
    if (r_.kind == QLatin1String("52")) {
        three_level();
    } else {
        const StaedtPrintKind k = staedt_print_kind(r_.kind);
        if (k.twoLevel) two_level(k);
        else one_level(k);
    }
    closing_total();
    p_.endDoc();
}

}  // namespace

void print_statistics(print::Printer& printer, StatCursor& c, Labels& labels, const PrintRequest& request) {
    StaedtPrintRun(printer, c, labels, request).run();
}

}  // namespace kv::statistics
