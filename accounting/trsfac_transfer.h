#pragma once
// The selection of the invoices to transfer and the transfer run, apart from the window: the
// invoices of "vente.mdb" up to a date (for company ZK, those of a month), the sales account of
// every line, the journal pieces written into "compta.mdb" and the marking of the invoices.
//
// A run first reads everything and computes the pieces (plan_transfer), writing nothing; then
// the line accounts, the journal, the marks and the export file are written as one unit of
// work (trsfac_commit.h). An invoice whose piece is unbalanced or cannot be converted, or whose
// client's account does not fit the export file, keeps "N" and is reported.

#include "accounting/trsfac_journal.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace kv::accounting {

// The selection typed at "&Ok": a date key "yyyymmdd" and its mode.
struct Selection {
    QString datfac;          // "yyyymmdd"
    bool monthMode = false;  // company ZK: every invoice of the month of the date
};
// The selection of a company for a date typed "dd/mm/yyyy"; nothing when the text is not a
// real date (an empty box included).
std::optional<Selection> make_selection(const QString& codSte, const QString& dateText);

enum class TotalFilter { NoTotal, ZeroTotal, NonZeroTotal };
// The query of the headers of a selection with a condition on fac_ttc, in fac_aa, fac_no
// order, and its parameters. unmarkedOnly adds fac_cpt = 'N' in the month mode too.
struct Query {
    QString sql;
    QVariantList params;
};
Query selection_query(const Selection& s, TotalFilter filter, bool unmarkedOnly = false);

// An invoice header by its row.
struct InvoiceKey {
    qint64 rowid = 0;
    QString aa, no;
    bool operator<(const InvoiceKey& o) const { return rowid < o.rowid; }
    bool operator==(const InvoiceKey& o) const { return rowid == o.rowid; }
};
std::vector<InvoiceKey> selected_invoices(const db::Database& vente, const Selection& s, TotalFilter filter,
                                          bool unmarkedOnly = false);

// Invoices of total zero: marked "T" without entries unless one has a priced line (a fac_pv
// other than 0, whatever the line's fac_cpt), which stops the marking there. The invoices before it are marked, in one
// transaction.
struct ZeroTotalResult {
    int marked = 0;
    QString pricedInvoice;  // number of the invoice that must be printed again, empty when none
};
ZeroTotalResult mark_zero_total_invoices(const db::Database& vente, const std::vector<InvoiceKey>& invoices);

// What a transfer run did.
struct UnbalancedPiece {
    QString invoice;  // fac_no
    std::vector<JournalEntry> entries;  // printed on the list, not kept
};
// A client whose account does not fit the account column of the company's export file: its
// invoices are not transferred until its card is put right.
struct AccountTooLong {
    QString client, name, account;
    int room = 0;          // characters the column takes
    QStringList invoices;  // fac_no, in transfer order
};
struct TransferResult {
    QStringList deletedClients;             // fac_clt of each invoice whose client is gone
    std::vector<AccountTooLong> accountsTooLong;
    std::vector<UnbalancedPiece> unbalanced;
    QStringList notConvertible;             // invoice numbers without an exchange rate
    std::vector<InvoiceKey> toMark;         // kept pieces and invoices without valued lines
    std::map<int, InvoiceKey> pieceInvoice; // invoice of each kept piece
    int pieces = 0;                         // pieces kept
    int entries = 0;                        // journal lines kept
    std::vector<std::pair<qint64, QString>> lineAccounts;  // strfacl rowid and its fac_imp
    JournalLines journal;                   // the kept pieces, in writing order
    bool unmarkedOnly = false;              // every invoice to mark was read still untransferred ("N")
};

struct TransferContext {
    JournalContext journal;
};

// The transfer of the invoices selected at "&Ok" that still meet the selection (read again:
// one that has gone or been transferred since is skipped): the line accounts, the pieces and
// the invoices to mark, computed without writing anything. Piece numbers start at 1 and an
// unbalanced piece leaves a gap at its number.
TransferResult plan_transfer(const db::Database& vente, const db::Database& mondrel, const JournalContext& ctx,
                             const Selection& selection, const std::vector<InvoiceKey>& invoices);

// The invoices that meet the selection, unmarked and of non-zero total, but were not selected
// at "&Ok" (entered or changed since): they wait for the next transfer.
std::vector<InvoiceKey> invoices_left(const db::Database& vente, const Selection& s,
                                      const std::vector<InvoiceKey>& selected);

// Journal entries of journal "02": in journal order (month of the entry date, piece, line) or
// in the order of the recap by account (collective account, account).
enum class JournalOrder { Journal, Recap };
std::vector<JournalEntry> read_journal(const db::Database& compta, JournalOrder order = JournalOrder::Journal);
// The same entries in the same order handed over a few hundred at a time, none kept after its
// batch: a whole journal walked without holding it.
void for_each_journal_batch(const db::Database& compta, JournalOrder order,
                            const std::function<void(const std::vector<JournalEntry>&)>& batch);

}  // namespace kv::accounting
