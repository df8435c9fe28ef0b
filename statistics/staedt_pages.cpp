#include "statistics/staedt_pages.h"

#include "statistics/staedt_kinds.h"

#include <QStringList>

namespace kv::statistics {

const DrawItem* ScreenPage::find(const QString& text) const {
    for (const DrawItem& i : items)
        if (i.text == text) return &i;
    return nullptr;
}

QStringList ScreenPage::texts() const {
    QStringList out;
    for (const DrawItem& i : items) out << i.text;
    return out;
}

namespace {

struct StaedtPen {
    ScreenPage& page;
    bool bold = false;
    void text(double x, double y, const QString& t) { page.items.push_back({x, y, t, bold, false}); }
    void amounts(double y, double net, double qte, double netEdge = 7000, double qteEdge = 8000) {
        page.items.push_back({netEdge, y, amount(net), bold, true});
        page.items.push_back({qteEdge, y, amount(qte), bold, true});
    }
};

// The one-level kinds: the key of a line and its text at X 0 (kind "2" adds the label).
struct StaedtOneLevel {
    Key key;
    bool passOver;
};

StaedtOneLevel staedt_one_level(const QString& kind) {
    static const QHash<QString, StaedtOneLevel> kinds = {
        {"1", {Key::clt, false}},  {"2", {Key::ref, false}},  {"3", {Key::fam, false}},
        {"4", {Key::cdf, false}},  {"9", {Key::rep, false}},  {"13", {Key::chr, true}},
        {"15", {Key::dept, true}}, {"97", {Key::fou, false}}, {"98", {Key::imp, false}},
        {"99", {Key::month, false}},
    };
    return kinds.value(kind, {Key::clt, false});
}

void staedt_one_level_body(StatCursor& c, ScreenTotals& t, const QString& kind, Labels& labels, StaedtPen& pen,
                           int& y) {
    const StaedtOneLevel k = staedt_one_level(kind);
    if (k.passOver)
        while (!c.eof() && key_null(c, k.key)) c.next();
    while (!c.eof()) {
        const QString code = key_of(c, k.key);
        QString line;
        QString label2;
        if (kind == QLatin1String("1")) line = code + QStringLiteral("  ") + c.text(F::nom);
        else if (kind == QLatin1String("2")) { line = code; label2 = c.text(F::li1); }
        else if (kind == QLatin1String("3")) line = QStringLiteral("Famille : ") + code + labels.list_label(QStringLiteral("A"), code);
        else if (kind == QLatin1String("4")) line = QStringLiteral("Famille Client : ") + code + labels.list_label(QStringLiteral("C"), code);
        else if (kind == QLatin1String("9")) line = QStringLiteral("Représentant : ") + code + labels.list_label(QStringLiteral("R"), code);
        else if (kind == QLatin1String("13")) line = code + QStringLiteral("  ") + labels.surgeon(code);
        else if (kind == QLatin1String("15")) line = code + QStringLiteral("  ");
        else if (kind == QLatin1String("97")) line = code + QStringLiteral("  ") + labels.supplier(code);
        else if (kind == QLatin1String("98")) line = code;
        else if (kind == QLatin1String("99")) line = code.mid(4, 2) + QLatin1Char('/') + code.left(4);
        if (y >= 6000) break;
        t.x_tot = 0;
        t.x_qte = 0;
        do {
            t.x_tot += c.number(F::net);
            t.x_qte += c.number(F::qte);
            c.next();
        } while (!c.eof() && key_of(c, k.key) == code);
        y += 300;
        pen.text(0, y, line);
        if (!label2.isNull()) pen.text(2000, y, label2);
        pen.amounts(y, t.x_tot, t.x_qte);
        t.totgene += t.x_tot;
        t.totgqte += t.x_qte;
    }
}

// The two-level kinds: group key and heading, line key and label, group total.
struct StaedtTwoLevel {
    Key group;
    Key line;
    QString total;
    bool passOver;
};

StaedtTwoLevel staedt_two_level(const QString& kind) {
    static const QHash<QString, StaedtTwoLevel> kinds = {
        {"5", {Key::clt, Key::ref, "CA TOTAL DE CE CLIENT ", false}},
        {"51", {Key::clt, Key::fam, "CA TOTAL DE CE CLIENT ", false}},
        {"6", {Key::ref, Key::clt, "CA TOTAL DE CET ARTICLE", false}},
        {"7", {Key::fam, Key::ref, "CA TOTAL DE CETTE FAMILLE ", false}},
        {"8", {Key::cdf, Key::clt, "CA TOTAL DE CETTE FAMILLE ", false}},
        {"10", {Key::rep, Key::clt, "CA TOTAL DE REPRESENTANT", false}},
        {"11", {Key::cdf, Key::ref, "CA TOTAL DE CETTE FAMILLE ", false}},
        {"12", {Key::fam, Key::clt, "CA TOTAL DE CETTE FAMILLE ", false}},
        {"14", {Key::chr, Key::ref, "CA TOTAL DE CE CHIRURGIEN ", true}},
        {"16", {Key::dept, Key::ref, "CA TOTAL DE CE DEPARTEMENT ", true}},
        {"17", {Key::dept, Key::clt, "CA TOTAL DE CE DEPARTEMENT ", false}},
        {"96", {Key::fou, Key::ref, "CA TOTAL DE CE FOURNISSEUR ", false}},
    };
    return kinds.value(kind);
}

QString staedt_group_heading(const StatCursor& c, const QString& kind, const QString& code, Labels& labels) {
    if (kind == QLatin1String("5") || kind == QLatin1String("51") || kind == QLatin1String("52"))
        return QStringLiteral("Client ") + code + QLatin1Char(' ') + c.text(F::nom);
    if (kind == QLatin1String("6")) return code + QLatin1Char(' ') + c.text(F::li1);
    if (kind == QLatin1String("7") || kind == QLatin1String("12"))
        return QStringLiteral("Famille ") + code + labels.list_label(QStringLiteral("A"), code);
    if (kind == QLatin1String("8") || kind == QLatin1String("11"))
        return QStringLiteral("Famille ") + code + labels.list_label(QStringLiteral("C"), code);
    if (kind == QLatin1String("10"))
        return QStringLiteral("Représentant : ") + code + labels.list_label(QStringLiteral("R"), code);
    if (kind == QLatin1String("14")) return QStringLiteral("Chirurgien ") + code + QLatin1Char(' ') + labels.surgeon(code);
    if (kind == QLatin1String("16")) return QStringLiteral("Département ") + code + QLatin1Char(' ');
    if (kind == QLatin1String("17")) return QStringLiteral("Département ") + code;
    if (kind == QLatin1String("96")) return QStringLiteral("Fournis ") + code + QLatin1Char(' ') + labels.supplier(code);
    return code;
}

QString staedt_line_label(const StatCursor& c, Key line, const QString& code, Labels& labels) {
    switch (line) {
    case Key::ref: return c.text(F::li1);
    case Key::clt: return c.text(F::nom);
    case Key::fam: return labels.list_label(QStringLiteral("A"), code);
    default: return {};
    }
}

void staedt_group_total(StatCursor& c, ScreenTotals& t, Key group, const QString& code, const QString& text,
                        StaedtPen& pen, int& y) {
    pen.bold = true;
    if (c.eof() || key_of(c, group) != code) {
        y += 600;
        pen.text(0, y, text);
        pen.amounts(y, t.x_tot, t.x_qte);
        t.totgene += t.x_tot;
        t.totgqte += t.x_qte;
        t.x_tot = 0;
        t.x_qte = 0;
    }
}

void staedt_two_level_body(StatCursor& c, ScreenTotals& t, const QString& kind, Labels& labels, StaedtPen& pen,
                           int& y) {
    const StaedtTwoLevel k = staedt_two_level(kind);
    if (k.passOver)
        while (!c.eof() && key_null(c, k.group)) c.next();
    if (c.eof()) return;
    const QString code = key_of(c, k.group);
    pen.text(5300, 500, staedt_group_heading(c, kind, code, labels));
    y = 1000;
    while (!c.eof() && key_of(c, k.group) == code && y < 6000) {
        const QString lineCode = key_of(c, k.line);
        const QString label = staedt_line_label(c, k.line, lineCode, labels);
        y += 200;
        pen.text(0, y, lineCode);
        pen.text(2000, y, label);
        double net = 0, qte = 0;
        while (!c.eof() && key_of(c, k.line) == lineCode && key_of(c, k.group) == code) {
            net += c.number(F::net);
            qte += c.number(F::qte);
            c.next();
        }
        t.x_tot += net;
        t.x_qte += qte;
        pen.amounts(y, net, qte);
    }
    staedt_group_total(c, t, k.group, code, k.total, pen, y);
}

// Kind "52": client, article family, invoice (its year and number).
void staedt_three_level_body(StatCursor& c, ScreenTotals& t, Labels& labels, StaedtPen& pen, int& y) {
    if (c.eof()) return;
    const QString client = key_of(c, Key::clt);
    pen.text(5300, 500, staedt_group_heading(c, QStringLiteral("52"), client, labels));
    y = 1000;
    while (!c.eof() && key_of(c, Key::clt) == client && y < 6000) {
        pen.bold = false;
        const QString fam = key_of(c, Key::fam);
        const QString label = labels.list_label(QStringLiteral("A"), fam);
        y += 200;
        pen.text(0, y, fam);
        pen.text(2000, y, label);
        double fnet = 0, fqte = 0;
        while (!c.eof() && key_of(c, Key::fam) == fam && key_of(c, Key::clt) == client) {
            const QString invoice = key_of(c, Key::invoice);
            const QString number = c.text(F::no);
            double inet = 0, iqte = 0;
            while (!c.eof() && key_of(c, Key::invoice) == invoice && key_of(c, Key::fam) == fam &&
                   key_of(c, Key::clt) == client) {
                inet += c.number(F::net);
                iqte += c.number(F::qte);
                c.next();
            }
            y += 200;
            pen.text(3000, y, number);
            pen.amounts(y, inet, iqte);
            fnet += inet;
            fqte += iqte;
        }
        t.x_tot += fnet;
        t.x_qte += fqte;
        y += 300;
        pen.bold = true;
        pen.text(0, y, QStringLiteral("TOTAUX"));
        pen.text(2000, y, label);
        pen.amounts(y, fnet, fqte, 9000, 10000);
    }
    staedt_group_total(c, t, Key::clt, client, QStringLiteral("CA TOTAL DE CE CLIENT "), pen, y);
}

}  // namespace

bool draw_next_page(StatCursor& c, ScreenTotals& t, const PageFrame& frame, Labels& labels, ScreenPage& page) {
    if (c.eof()) return false;
    page.items.clear();
    StaedtPen pen{page, true};
    const KindTexts& texts = kind_texts(frame.kind);
    pen.text(5300, 0, texts.screenTitle);
    pen.text(5300, 20, QString(31, QLatin1Char('_')));
    pen.text(5300, 200, QStringLiteral("Du ") + frame.mskdeb + QStringLiteral(" au ") + frame.mskfin);
    pen.text(0, 900, texts.screenHeading);
    pen.bold = false;
    int y = 1000;
    switch (page_shape(frame.kind)) {
    case PageShape::OneLevel: staedt_one_level_body(c, t, frame.kind, labels, pen, y); break;
    case PageShape::TwoLevel: staedt_two_level_body(c, t, frame.kind, labels, pen, y); break;
    case PageShape::ThreeLevel: staedt_three_level_body(c, t, labels, pen, y); break;
    case PageShape::None:
        // A kind without pages shows its frame and runs through the selection.
        while (!c.eof()) c.next();
        break;
    }
    if (c.eof()) {
        pen.bold = true;
        y += 600;
        pen.text(0, y, QStringLiteral("CA TOTAL REALISE "));
        pen.amounts(y, t.totgene, t.totgqte);
        pen.bold = false;
    }
    return true;
}

}  // namespace kv::statistics
