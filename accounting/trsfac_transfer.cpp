#include "accounting/trsfac_transfer.h"

#include "accounting/trsfac_export.h"
#include "platform/ui/dates.h"
#include "platform/ui/progress.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace kv::accounting {
namespace {

const QString kHeaderFields = QStringLiteral(
    "rowid as rid, fac_aa, fac_no, fac_clt, fac_nom, fac_datf, fac_ech, tri_datf, fac_ht, fac_ttc, fac_tv1, fac_tv2, "
    "fac_tv3, fac_port, fac_tvp, fac_exo, fac_ffa, fac_esc, fac_mes, fac_rem, fac_mon, fac_eur");

// The month mode reads the month's keys as a range before their first six characters (every
// key of the month lies in it: nothing sorts after the last code point), so that the index of
// the dates, or of the marks and dates, finds them rather than every header being read.
QString transfer_base(const Selection& s, bool unmarkedOnly, const QString& t = QString()) {
    if (s.monthMode) {
        QString w = QStringLiteral(" where %1tri_datf >= ? and %1tri_datf < ? and substr(%1tri_datf, 1, 6) = ?").arg(t);
        if (unmarkedOnly) w += QStringLiteral(" and %1fac_cpt = 'N'").arg(t);
        return w;
    }
    return QStringLiteral(" where %1tri_datf <= ? and %1fac_cpt = 'N'").arg(t);
}

// The values of transfer_base's marks.
QVariantList transfer_keys(const Selection& s) {
    if (!s.monthMode) return {s.datfac};
    const QString month = s.datfac.left(6);
    return {month, month + QString::fromUcs4(U"\U0010FFFF", 1), month};
}

QString transfer_total(TotalFilter f) {
    switch (f) {
    case TotalFilter::NoTotal: return QStringLiteral(" and fac_ttc is null");
    case TotalFilter::ZeroTotal: return QStringLiteral(" and fac_ttc = 0");
    case TotalFilter::NonZeroTotal: break;
    }
    return QStringLiteral(" and fac_ttc <> 0");
}

// The kind of the header rows, as a condition on `t` ("" or an alias with its dot). In the month
// mode no index may search it: the index of the totals would then be preferred to the dates'
// and read every header of the file.
QString header_rows(const Selection& s, const QString& t = QString()) {
    return QStringLiteral(" and %1%2fac_lg = 'ENT'").arg(s.monthMode ? QStringLiteral("+") : QString(), t);
}

// The header rows in number order.
QString transfer_order(const Selection& s) { return header_rows(s) + QStringLiteral(" order by fac_aa, fac_no, rowid"); }

struct TransferLine {
    qint64 rowid = 0;
    QVariant ht;
    QString ref;
    QString imp;
};

// A code as the text columns compare it (COLLATE NOCASE): only the ASCII letters fold.
QString transfer_fold(const QString& code) {
    QString folded = code;
    for (QChar& c : folded)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - ('a' - 'A'));
    return folded;
}

// The rows of a master table whose key field equals one of the codes, read a few hundred
// codes per query instead of one query per code: for each folded code, the first row by
// rowid, as "where field = ? order by rowid" would give it.
template <typename Row, typename Make>
QHash<QString, Row> transfer_rows_of(const db::Database& mondrel, const QString& select, const QString& keyField,
                                     const QStringList& codes, Make make) {
    QHash<QString, Row> out;
    QStringList distinct;
    {
        QSet<QString> seen;
        for (const QString& c : codes) {
            const QString f = transfer_fold(c);
            if (!seen.contains(f)) {
                seen.insert(f);
                distinct << c;
            }
        }
    }
    constexpr qsizetype kCodesPerQuery = 400;
    for (qsizetype from = 0; from < distinct.size(); from += kCodesPerQuery) {
        const qsizetype n = std::min(kCodesPerQuery, distinct.size() - from);
        QString marks;
        QVariantList values;
        for (qsizetype i = 0; i < n; ++i) {
            marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
            values << distinct.at(from + i);
        }
        db::Recordset rs = mondrel.openRecordset(select + QStringLiteral(" where ") + keyField + QStringLiteral(" in (") +
                                                     marks + QStringLiteral(") order by rowid"),
                                                 values);
        const int key = rs.fieldIndex(keyField);
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant k = rs.value(key);
            if (!k.isValid() || k.isNull()) continue;
            const QString f = transfer_fold(k.toString());
            if (!out.contains(f)) out.insert(f, make(rs));
        }
    }
    return out;
}

}  // namespace

std::optional<Selection> make_selection(const QString& codSte, const QString& dateText) {
    const QDate d = ui::parse_french_date(dateText);
    if (!d.isValid()) return std::nullopt;
    Selection s;
    s.datfac = ui::date_sort_key(dateText);
    s.monthMode = codSte == QLatin1String("ZK");
    return s;
}

Query selection_query(const Selection& s, TotalFilter filter, bool unmarkedOnly) {
    return {QStringLiteral("select * from strface") + transfer_base(s, unmarkedOnly) + transfer_total(filter) + transfer_order(s),
            transfer_keys(s)};
}

std::vector<InvoiceKey> selected_invoices(const db::Database& vente, const Selection& s, TotalFilter filter,
                                          bool unmarkedOnly) {
    std::vector<InvoiceKey> out;
    db::Recordset rs = vente.openRecordset(QStringLiteral("select rowid as rid, fac_aa, fac_no from strface") +
                                               transfer_base(s, unmarkedOnly) + transfer_total(filter) + transfer_order(s),
                                           transfer_keys(s));
    const int rid = rs.fieldIndex(QStringLiteral("rid"));
    const int aa = rs.fieldIndex(QStringLiteral("fac_aa"));
    const int no = rs.fieldIndex(QStringLiteral("fac_no"));
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.value(rid).toLongLong(), rs.value(aa).toString(), rs.value(no).toString()});
    return out;
}

ZeroTotalResult mark_zero_total_invoices(const db::Database& vente, const std::vector<InvoiceKey>& invoices) {
    ZeroTotalResult r;
    std::vector<qint64> rows;
    for (const InvoiceKey& k : invoices) {
        const QVariant priced = vente.scalar(
            // Any priced line, whatever its own mark (lines taken from confirmations carry "P"):
            // marked without a piece, its sales would never reach the accounts.
            QStringLiteral("select count(*) from strfacl where fac_aa = ? and fac_no = ? and fac_lg <> '000' and "
                           "fac_pv is not null and fac_pv <> 0"),
            {k.aa, k.no});
        if (priced.toInt() > 0) {
            r.pricedInvoice = k.no;
            break;
        }
        rows.push_back(k.rowid);
    }
    db::in_transaction(vente, [&] {
        for (qint64 row : rows)
            vente.execute(QStringLiteral("update strface set fac_cpt = 'T' where rowid = ?"), {row});
    });
    r.marked = static_cast<int>(rows.size());
    return r;
}

TransferResult plan_transfer(const db::Database& vente, const db::Database& mondrel, const JournalContext& ctx,
                             const Selection& selection, const std::vector<InvoiceKey>& invoices) {
    TransferResult result;
    // A transfer up to a date takes untransferred invoices only; a month's takes its invoices
    // whatever their mark.
    result.unmarkedOnly = !selection.monthMode;

    // Reads first, writes after: nothing is written until every piece is known. The articles
    // and clients of the selection are read together once their codes are known.
    QHash<QString, ArticleAccounts> articleRows;
    QHash<QString, ClientRow> clientRows;
    QHash<QString, std::optional<ArticleAccounts>> articles;
    QHash<QString, std::optional<ClientRow>> clients;
    auto article_of = [&](const QString& ref) -> const ArticleAccounts* {
        const QString key = ref.toUpper();
        auto it = articles.find(key);
        if (it == articles.end()) {
            std::optional<ArticleAccounts> a;
            const auto found = articleRows.constFind(transfer_fold(ref));
            if (found != articleRows.constEnd()) a = found.value();
            it = articles.insert(key, a);
        }
        return it->has_value() ? &**it : nullptr;
    };
    auto client_of = [&](const QString& code) -> const ClientRow* {
        const QString key = code.toUpper();
        auto it = clients.find(key);
        if (it == clients.end()) {
            std::optional<ClientRow> c;
            const auto found = clientRows.constFind(transfer_fold(code));
            if (found != clientRows.constEnd()) c = found.value();
            it = clients.insert(key, c);
        }
        return it->has_value() ? &**it : nullptr;
    };

    std::vector<std::pair<qint64, QString>>& lineAccounts = result.lineAccounts;
    JournalLines& journal = result.journal;
    int pieceNumber = 0;

    // The headers and the lines of the selection, each read in one query.
    std::set<qint64> wanted;
    for (const InvoiceKey& k : invoices) wanted.insert(k.rowid);
    QHash<QString, std::vector<TransferLine>> linesOf;
    {
        // Walked once, forward, nothing kept but the lines themselves.
        QString lastKey;
        std::vector<TransferLine>* bucket = nullptr;
        vente.forEachRow(
            QStringLiteral("select l.rowid as rid, l.fac_aa as aa, l.fac_no as no, l.fac_ht as ht, l.fac_ref as ref "
                           "from strface h join strfacl l on l.fac_aa = h.fac_aa and l.fac_no = h.fac_no") +
                transfer_base(selection, false, QStringLiteral("h.")) +
                QStringLiteral(" and h.fac_ttc <> 0") + header_rows(selection, QStringLiteral("h.")) +
                QStringLiteral(" and l.fac_lg <> '000' "
                               "order by l.fac_aa, l.fac_no, l.fac_lg, l.rowid"),
            transfer_keys(selection), [&](const QStringList&, const QVariantList& v) {
                const QString key = v.at(1).toString().toUpper() + QLatin1Char('|') + v.at(2).toString().toUpper();
                if (!bucket || key != lastKey) {
                    bucket = &linesOf[key];
                    lastKey = key;
                }
                TransferLine l;
                l.rowid = v.at(0).toLongLong();
                l.ht = v.at(3);
                l.ref = v.at(4).toString();
                bucket->push_back(std::move(l));
            });
    }
    std::vector<std::pair<qint64, InvoiceHeader>> heads;
    heads.reserve(invoices.size());
    // The columns of kHeaderFields, in its order.
    vente.forEachRow(QStringLiteral("select ") + kHeaderFields + QStringLiteral(" from strface") +
                         transfer_base(selection, false) + transfer_total(TotalFilter::NonZeroTotal) +
                         transfer_order(selection),
                     transfer_keys(selection), [&](const QStringList&, const QVariantList& v) {
                         // Only the invoices selected at "&Ok": one entered since waits for the next transfer.
                         const qint64 row = v.at(0).toLongLong();
                         if (!wanted.count(row)) return;
                         auto text = [&](int i) { return v.at(i).isNull() ? QString() : v.at(i).toString(); };
                         InvoiceHeader inv;
                         inv.aa = text(1);
                         inv.no = text(2);
                         inv.clt = text(3);
                         inv.nom = text(4);
                         inv.datf = text(5);
                         inv.ech = text(6);
                         inv.tri = text(7);
                         inv.ht = v.at(8);
                         inv.ttc = v.at(9);
                         inv.tv1 = v.at(10);
                         inv.tv2 = v.at(11);
                         inv.tv3 = v.at(12);
                         inv.port = v.at(13);
                         inv.tvp = v.at(14);
                         inv.exo = v.at(15);
                         inv.ffa = v.at(16);
                         inv.esc = v.at(17);
                         inv.mes = v.at(18);
                         inv.rem = v.at(19);
                         inv.mon = v.at(20);
                         inv.eur = v.at(21);
                         heads.emplace_back(row, std::move(inv));
                     });

    QStringList clientCodes, articleRefs;
    for (const auto& [row, inv] : heads) clientCodes << inv.clt;
    for (const std::vector<TransferLine>& lines : std::as_const(linesOf))
        for (const TransferLine& l : lines) articleRefs << l.ref;
    articleRows = transfer_rows_of<ArticleAccounts>(
        mondrel, QStringLiteral("select art_ref, art_cpt, art_cpte, art_cpts, art_cptm from strarticle"),
        QStringLiteral("art_ref"), articleRefs, [](const db::Recordset& rs) {
            return ArticleAccounts{rs.value(QStringLiteral("art_cpt")), rs.value(QStringLiteral("art_cpte")),
                                   rs.value(QStringLiteral("art_cpts")), rs.value(QStringLiteral("art_cptm"))};
        });
    clientRows = transfer_rows_of<ClientRow>(
        mondrel, QStringLiteral("select clt_cod, clt_exp, clt_cpt, clt_ccmx from strclient"),
        QStringLiteral("clt_cod"), clientCodes, [](const db::Recordset& rs) {
            return ClientRow{rs.text(QStringLiteral("clt_cod")), rs.value(QStringLiteral("clt_exp")),
                             rs.value(QStringLiteral("clt_cpt")), rs.value(QStringLiteral("clt_ccmx"))};
        });

    const Package package = package_of(ctx.cod_ste);
    ui::Progress progress(QStringLiteral("Transfert en comptabilité"), static_cast<int>(heads.size()));
    for (const auto& [row, inv] : heads) {
        const ui::Progress::Step counted(progress);
        const InvoiceKey current{row, inv.aa, inv.no};

        const ClientRow* client = client_of(inv.clt);
        if (!client) result.deletedClients << inv.clt;

        std::vector<TransferLine> lines = linesOf.take(inv.aa.toUpper() + QLatin1Char('|') + inv.no.toUpper());
        for (TransferLine& l : lines) {
            const bool noAmount = !l.ht.isValid() || l.ht.isNull() || l.ht.toDouble() == 0.0;
            l.imp = line_account(l.ht, noAmount ? nullptr : article_of(l.ref), client);
            lineAccounts.emplace_back(l.rowid, l.imp);
        }

        std::vector<ValuedLine> valued;
        for (const TransferLine& l : lines)
            if (l.imp != kNoAmountAccount) valued.push_back({l.imp, l.ht.toDouble()});
        std::stable_sort(valued.begin(), valued.end(), [](const ValuedLine& a, const ValuedLine& b) {
            return a.imp.compare(b.imp, Qt::CaseInsensitive) < 0;
        });
        if (valued.empty()) {
            // Nothing to post: the invoice counts as transferred, as one of total zero.
            result.toMark.push_back(current);
            continue;
        }

        Piece piece = build_piece(ctx, inv, valued, client, pieceNumber + 1);
        if (piece.outcome == PieceOutcome::NotConvertible) {
            result.notConvertible << inv.no;
            continue;
        }
        // An account longer than the file's column would shift the columns after it or be cut
        // into another client's: refused by name, the invoice waits for the card to be put right.
        if (const int room = client_account_room(package, piece.clientAccount);
            room > 0 && piece.clientAccount.size() > room) {
            auto it = std::find_if(result.accountsTooLong.begin(), result.accountsTooLong.end(),
                                   [&](const AccountTooLong& a) { return a.client == inv.clt; });
            if (it == result.accountsTooLong.end())
                it = result.accountsTooLong.insert(result.accountsTooLong.end(),
                                                   {inv.clt, inv.nom, piece.clientAccount, room, {}});
            it->invoices << inv.no;
            continue;
        }
        ++pieceNumber;  // an unbalanced piece keeps its number: the next one leaves a gap
        if (!piece.kept()) {
            result.unbalanced.push_back({inv.no, piece.entries});
            continue;
        }
        result.pieceInvoice[pieceNumber] = current;
        result.toMark.push_back(current);
        for (const JournalEntry& e : piece.entries) journal.push_back(e);
        ++result.pieces;
    }

    result.entries = static_cast<int>(journal.size());
    return result;
}

std::vector<InvoiceKey> invoices_left(const db::Database& vente, const Selection& s,
                                      const std::vector<InvoiceKey>& selected) {
    std::set<qint64> taken;
    for (const InvoiceKey& k : selected) taken.insert(k.rowid);
    std::vector<InvoiceKey> out;
    for (const InvoiceKey& k : selected_invoices(vente, s, TotalFilter::NonZeroTotal, true))
        if (!taken.count(k.rowid)) out.push_back(k);
    return out;
}

void for_each_journal_batch(const db::Database& compta, JournalOrder order,
                            const std::function<void(const std::vector<JournalEntry>&)>& batch) {
    constexpr size_t kBatch = 500;
    const QString sql =
        QStringLiteral("select mvt_num, mvt_pie, mvt_mvt, mvt_lib, mvt_licp, mvt_cpt, mvt_cpcl, mvt_mon, mvt_cod, "
                       "dte_mvt, dech_mvt, tri_mvt from strecrit where mvt_num = '02' order by ") +
        (order == JournalOrder::Journal ? QStringLiteral("substr(tri_mvt, 1, 6), mvt_pie, mvt_mvt, rowid")
                                        : QStringLiteral("mvt_cpcl, mvt_cpt, rowid"));
    std::vector<JournalEntry> entries;
    entries.reserve(kBatch);
    compta.forEachRow(sql, {}, [&](const QStringList&, const QVariantList& v) {
        JournalEntry e;
        e.num = v.at(0).toString();
        e.pie = v.at(1).toInt();
        e.mvt = v.at(2).toInt();
        e.lib = v.at(3).toString();
        e.licp = v.at(4).toString();
        e.cpt = v.at(5).toString();
        e.cpcl = v.at(6).toString();
        e.mon = v.at(7).toDouble();
        e.cod = v.at(8).toString();
        e.dte = v.at(9).toString();
        e.dech = v.at(10).toString();
        e.tri = v.at(11).toString();
        entries.push_back(std::move(e));
        if (entries.size() == kBatch) {
            batch(entries);
            entries.clear();
        }
    });
    if (!entries.empty()) batch(entries);
}

std::vector<JournalEntry> read_journal(const db::Database& compta, JournalOrder order) {
    std::vector<JournalEntry> out;
    for_each_journal_batch(compta, order, [&](const std::vector<JournalEntry>& entries) {
        out.insert(out.end(), entries.begin(), entries.end());
    });
    return out;
}

}  // namespace kv::accounting
