#include "accounting/trsfac_print.h"

#include "platform/print/column_text.h"
#include "platform/print/printer.h"
#include "shell/QV_imprime.h"

#include <algorithm>

namespace kv::accounting {
namespace {

void jp_at(print::Printer& p, double x, double y, const QString& text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.printInline(text);
}

// The vertical rules before the debit and credit columns of the detailed journal.
constexpr double kDebitRule = 8000;
constexpr double kCreditRule = 9600;
constexpr double kAccountX = 7000;
// The mark that ends the label's column.
constexpr double kLabelRule = 4500;

// An amount whose right edge is at x in the current font.
void jp_right(print::Printer& p, double x, double y, const QString& text) { jp_at(p, x - p.textWidth(text), y, text); }

void jp_title_page(print::Printer& p) {
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(12);
    p.setFontBold(false);
    jp_at(p, 0, 200, kUnbalancedTitle);
}

// The page header of both printouts. Its number is the print job's page: the lists of the
// transfer printed before it in the same job count.
void entete_journal(print::Printer& p, double& y, const QString& nomSte, const QDateTime& now) {
    p.setFontBold(true);
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(15);
    jp_at(p, 600, 200, nomSte);
    p.setFontSize(8);
    jp_at(p, 6000, 200,
          QStringLiteral("Edition du : ") + now.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") +
              now.time().toString(QStringLiteral("HH:mm")));
    jp_at(p, 10000, 200, QStringLiteral("Page : "));
    jp_at(p, 11000, 200, QLatin1Char(' ') + QString::number(p.page()));
    const QString rule = rule_within(p, 0, 120);
    jp_at(p, 0, 500, rule);
    jp_at(p, 0, 800, rule);
    p.setFontSize(8);
    y = 1000;
}

void traits_journal(print::Printer& p, double y) {
    for (double x : {400.0, 1500.0, 4500.0, 6900.0, 8000.0, 9600.0}) {
        jp_at(p, x, y - 100, QStringLiteral("|"));
        jp_at(p, x, y, QStringLiteral("|"));
    }
}

void recap_heads(print::Printer& p, double& y, const QString& nomSte, const QDateTime& now) {
    entete_journal(p, y, nomSte, now);
    y = 1200;
    p.setFontBold(true);
    p.setFontSize(8);
    jp_at(p, 500, y, QStringLiteral("N° COMPTE"));
    jp_at(p, 5500, y, QStringLiteral("DEBIT"));
    jp_at(p, 7500, y, QStringLiteral("CREDIT"));
    jp_at(p, 9500, y, QStringLiteral("SOLDES"));
    jp_at(p, 0, 1400, rule_within(p, 0, 120));
    p.setFontBold(false);
    p.setFontSize(8);
    y = 1600;
}

}  // namespace

double begin_unbalanced_list(print::Printer& p) {
    p.setOrientation(1);
    jp_title_page(p);
    return 500;
}

void print_unbalanced(print::Printer& p, double& y, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries) {
        if (y > 14000) {
            p.newPage();
            jp_title_page(p);
            y = 500;
        }
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(12);
        p.setFontBold(false);
        y += 200;
        jp_at(p, 0, y,
              e.lib + QLatin1Char(' ') + e.dte + QLatin1Char(' ') + e.cod + QLatin1Char(' ') + plain_number(e.mon));
    }
}

void print_left_over(print::Printer& p, double& y, const QStringList& invoiceNumbers) {
    if (invoiceNumbers.isEmpty()) return;
    QStringList lines = {QStringLiteral("LES FACTURES SUIVANTES NE SONT PAS TRANSFEREES"),
                         QStringLiteral("SOIT LEURS MONTANTS SONT NULS, SOIT VOUS DEVEZ LES REEDITER"),
                         QStringLiteral("VOUS DEVEZ LES VERIFIER, ET SI BESOIN LES PASSER MANUELLEMENT EN COMPTA")};
    for (const QString& no : invoiceNumbers) lines << QStringLiteral("FACTURE N° ") + no;
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(12);
    p.setFontBold(false);
    for (const QString& l : lines) {
        // A full page goes on on the next one rather than below its edge.
        if (y > 14000) {
            p.newPage();
            y = 300;
        }
        y += 200;
        jp_at(p, 0, y, l);
    }
}

void edition_journal(print::Printer& p, double& y, const std::vector<JournalEntry>& entries, const QString& nomSte,
                     const QDateTime& now) {
    p.newPage();
    double deb = 0, cre = 0;
    entete_journal(p, y, nomSte, now);
    int piece = 0;
    // The row rules end at the page's printable width, in the size they are printed in.
    const QString dashes = rule_within(p, 0, 150, QLatin1Char('-'));
    // The last row a piece's label takes: the next piece's rule comes under it.
    double labelFoot = 0;
    const auto underLabel = [&]() {
        for (; y <= labelFoot; y += 200) traits_journal(p, y);
    };
    for (const JournalEntry& e : entries) {
        y += 200;
        if (e.pie != piece) {
            underLabel();
            jp_at(p, 0, y, dashes);
            traits_journal(p, y);
            y += 200;
            piece = e.pie;
            jp_at(p, 100, y, QString::number(e.pie));
            jp_at(p, 500, y, e.dte);
            // The label inside its column, before the stroke of the mark that ends it (drawn
            // in the middle of its character): smaller where the column does not hold it, on
            // the rows under it where no size does.
            const double stroke = kLabelRule + p.textWidth(QStringLiteral("|")) / 2;
            labelFoot = y + 200.0 * std::max(0, print::print_column(p, 1600, y, stroke, e.lib) - 1);
        }
        // The account keeps to its column: a long client account in a smaller size rather
        // than run into the amount beside it.
        print_left_within(p, kAccountX, kDebitRule, y, e.cpt);
        if (e.cod == QLatin1String("D")) {
            print_right_within(p, kDebitRule, 9000, y, fixed_number(e.mon));
            deb += e.mon;
        } else {
            print_right_within(p, kCreditRule, 10800, y, fixed_number(e.mon));
            cre += e.mon;
        }
        traits_journal(p, y);
        if (y > 14000) {
            p.newPage();
            entete_journal(p, y, nomSte, now);
            labelFoot = 0;
        }
    }
    p.setFontBold(true);
    y += 200;
    underLabel();
    jp_at(p, 0, y, dashes);
    traits_journal(p, y);
    y += 200;
    jp_at(p, 1600, y, QStringLiteral("TOTAUX DU JOURNAL"));
    print_right_within(p, kDebitRule, 9000, y, fixed_number(deb));
    print_right_within(p, kCreditRule, 10800, y, fixed_number(cre));
    traits_journal(p, y);
    y += 200;
    jp_at(p, 0, y, dashes);
    traits_journal(p, y);
    p.endDoc();
}

void edition_recap(print::Printer& p, double& y, const std::vector<JournalEntry>& entries, const db::Database& compta,
                   const QString& nomSte, const QDateTime& now) {
    p.newPage();
    recap_heads(p, y, nomSte, now);
    double deb = 0, cre = 0;
    for (size_t i = 0; i < entries.size();) {
        QString account = entries[i].cpt;
        const bool clients = account.left(3) == QLatin1String("411");
        if (clients) account = QStringLiteral("411000000");
        qint64 d = 0, c = 0;
        size_t j = i;
        do {
            const qint64 cents = to_cents(entries[j].mon);
            (entries[j].cod == QLatin1String("D") ? d : c) += cents;
            ++j;
        } while (j < entries.size() &&
                 (clients ? entries[j].cpt.left(3) == QLatin1String("411") : entries[j].cpt == entries[i].cpt));
        i = j;
        y += 200;
        const QVariant label = compta.scalar(
            QStringLiteral("select cpt_lib from strplan where cpt_aff = ? order by rowid limit 1"), {account});
        // The account and its label inside their columns, the label before the debit amount
        // of its row: smaller where the column does not hold them, on the rows under them
        // where no size does, the next account under their last row.
        const QString debit = fixed_number(from_cents(d));
        int rows = print::print_column(p, 600, y, 2000, account);
        if (label.isValid())
            rows = std::max(rows, print::print_column(p, 2000, y, 6000 - p.textWidth(debit), label.toString()));
        jp_right(p, 6000, y, debit);
        jp_right(p, 8000, y, fixed_number(from_cents(c)));
        deb += from_cents(d);
        cre += from_cents(c);
        if (d > c)
            jp_right(p, 10000, y, fixed_number(from_cents(d - c)));
        else
            jp_right(p, 11000, y, fixed_number(from_cents(c - d)));
        y += 200.0 * std::max(0, rows - 1);
        if (y > 14000) {
            p.newPage();
            recap_heads(p, y, nomSte, now);
        }
    }
    y += 200;
    jp_at(p, 0, y, rule_within(p, 0, 150, QLatin1Char('-')));
    y += 200;
    jp_at(p, 1000, y, QStringLiteral("TOTAUX DU JOURNAL"));
    jp_right(p, 6000, y, fixed_number(deb));
    jp_right(p, 8000, y, fixed_number(cre));
    p.endDoc();
}

}  // namespace kv::accounting
