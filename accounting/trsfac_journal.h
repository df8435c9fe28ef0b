#pragma once
// The journal piece of one invoice or credit note, apart from the window: the sales account of
// each line, the client, footer and sales lines of the piece, the conversion to the accounting
// currency and the balance check. Plain values in, plain values out; the transfer run
// (trsfac_transfer.h) reads the invoices and writes the pieces.

#include "platform/db/db.h"

#include <QString>
#include <QVariant>
#include <deque>
#include <optional>
#include <vector>

namespace kv::accounting {

// ---- amounts -----------------------------------------------------------------------------

// An amount in hundredths, rounded as all money is (platform/ui/numbers.h round_money: half
// away from zero, 2.675 gives 268).
qint64 to_cents(double amount);
// The amount rounded to two decimals, as a number.
double round2(double amount);
// Amount of hundredths back as a number.
inline double from_cents(qint64 cents) { return static_cast<double>(cents) / 100.0; }

// ---- accounts ----------------------------------------------------------------------------

inline const QString kSuspenseAccount = QStringLiteral("471000000");
inline const QString kNoAmountAccount = QStringLiteral("999999999");
inline const QString kUnknownArticleAccount = QStringLiteral("707021000");
inline const QString kDefaultSalesAccount = QStringLiteral("700000000");
inline const QString kGainAccount = QStringLiteral("766000000");
inline const QString kLossAccount = QStringLiteral("666000000");

// Accounts of the invoice-footer amounts, read from strparfac (codes "D", "1", "2", "3", "B",
// "C", "8", "A"); a code without a row keeps the suspense account.
struct FooterAccounts {
    QString esc = kSuspenseAccount;   // "D" cash discount
    QString tva1 = kSuspenseAccount;  // "1"
    QString tva2 = kSuspenseAccount;  // "2"
    QString tva3 = kSuspenseAccount;  // "3"
    QString por = kSuspenseAccount;   // "B" carriage
    QString tvp = kSuspenseAccount;   // "C" VAT on carriage
    QString pf = kSuspenseAccount;    // "8" footer amount fac_ffa
    QString exo = kSuspenseAccount;   // "A" VAT-exempt carriage
};
// Reads strparfac of "mondrel.mdb" in its stored order, the last row of a code winning. A row
// of one of these codes whose account is empty (Null) is refused: the accounts would be wrong.
FooterAccounts load_footer_accounts(const db::Database& mondrel);

// The four sales accounts of an article (any may be Null).
struct ArticleAccounts {
    QVariant cpt, cpte, cpts, cptm;
};
// The client of an invoice as the transfer reads it.
struct ClientRow {
    QString code;
    QVariant exp, cpt, ccmx;  // tax area, number in the collective account, own account
};

// The sales account of a line, by the first rule that applies: no amount "999999999", unknown
// article "707021000", unknown client "700000000", else the article's account of the client's
// tax area ("700000000" when Null; an empty text is kept).
QString line_account(const QVariant& lineHt, const ArticleAccounts* article, const ClientRow* client);

// ---- the piece ---------------------------------------------------------------------------

// The header of an invoice or credit note (strface, fac_lg "ENT").
struct InvoiceHeader {
    QString aa, no, clt, nom, datf, ech, tri;
    QVariant ht, ttc, tv1, tv2, tv3, port, tvp, exo, ffa, esc, mes, rem, mon, eur;
};

// A line with an amount: its sales account and fac_ht.
struct ValuedLine {
    QString imp;
    double ht = 0;
};

// One row of strecrit.
struct JournalEntry {
    QString num = QStringLiteral("02");
    int pie = 0;
    int mvt = 0;
    QString lib, licp, cpt, cpcl;
    double mon = 0;
    QString cod, let, rel1, rel2, dte, dech, tri;
};

// The journal lines of a run, held compactly: the fields the lines of a piece share (number,
// labels, dates) are kept once for each run of equal values, the rest once per line. A
// transfer of many thousand invoices keeps every line until they are written together; each
// line back from at() is the entry that was added.
class JournalLines {
public:
    void push_back(const JournalEntry& e);
    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    JournalEntry at(size_t i) const;

private:
    struct Shared {
        QString num, lib, licp, let, rel1, rel2, dte, dech, tri;
        int pie = 0;
    };
    struct Line {
        quint32 shared = 0;
        int mvt = 0;
        double mon = 0;
        QString cpt, cpcl, cod;
    };
    // In blocks: growing never copies what is held (a vector would hold it twice meanwhile).
    std::deque<Shared> shared_;
    std::deque<Line> lines_;
};

enum class PieceOutcome {
    Balanced,       // debits equal credits
    Completed,      // a gap below 1 closed by a balancing line
    Unbalanced,     // a gap of 1 or more: the piece is not kept
    NotConvertible  // the invoice's currency has no rate: no piece
};

struct Piece {
    PieceOutcome outcome = PieceOutcome::Balanced;
    std::vector<JournalEntry> entries;  // in writing order (the balancing line last)
    qint64 debitCents = 0, creditCents = 0;  // rounded totals of the check, before balancing
    bool creditNote = false;
    QString clientAccount;  // the account of the client line
    bool kept() const { return outcome == PieceOutcome::Balanced || outcome == PieceOutcome::Completed; }
};

struct JournalContext {
    QString cod_ste;  // company code
    QString mon_cpt;  // accounting currency
    FooterAccounts accounts;
};

// The label of a piece by company code ("FACTURE N° " or "AVOIR   N° ", the number, the start
// of the client's name).
QString piece_label(const QString& codSte, bool creditNote, const QString& number, const QString& name);
// The invoice number a piece label of that company holds; empty when the label has none.
QString piece_invoice_number(const QString& codSte, const QString& label);

// Converts an amount of the invoice's currency into the accounting currency (divided by the
// rate fac_eur / 100000, times 6.55957 for "FRF", rounded); unchanged without conversion.
// Nothing when a conversion is needed and the rate is missing or 0.
bool needs_conversion(const InvoiceHeader& h, const QString& monCpt);
std::optional<double> convert_amount(double amount, const InvoiceHeader& h, const QString& monCpt);

// The piece of one invoice: client line, footer lines, one sales line per account (lines
// sorted by account), balance check and balancing line. Every line has the sense of its kind:
// on an invoice the client and the cash discount are debits, the others credits; a credit note
// reverses every sense and writes its (negative) amounts positive.
Piece build_piece(const JournalContext& ctx, const InvoiceHeader& h, const std::vector<ValuedLine>& lines,
                  const ClientRow* client, int pieceNumber);

// A number as the workstation writes it without a format: shortest form, decimal comma, no
// grouping ("1234,5", "-12", "0,01").
QString plain_number(double value);
// A number with a fixed count of decimals and a decimal comma ("####0.00": "1234,50").
QString fixed_number(double value);
// "### ### ##0.00": digits grouped by three with blanks, decimal comma ("1 234,50").
QString grouped_number(double value);

}  // namespace kv::accounting
