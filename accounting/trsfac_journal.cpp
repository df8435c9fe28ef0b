/*
 * Makes the journal lines of one invoice and holds the money and number helpers they need.
 * build_piece posts the client's total, then the footer amounts, then one sales line per account,
 * each converted to the journal's currency, and compares debit with credit in hundredths to decide
 * the outcome. Its footer accounts come in the context, in the form load_footer_accounts fills,
 * and line_account chooses the sales account of a single line. piece_label and
 * piece_invoice_number are two halves of one format and must change together. JournalLines keeps
 * entries compactly and rebuilds them on demand.
 */
#include "accounting/trsfac_journal.h"

#include "platform/ui/numbers.h"

#include <cmath>
#include <map>

namespace kv::accounting {
namespace {

// A null, missing or unreadable value counts as 0, so the footer tests of build_piece skip it like
// an amount of zero.
double journal_num(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

bool journal_is_null(const QVariant& v) { return !v.isValid() || v.isNull(); }

}  // namespace

qint64 to_cents(double amount) {
    // llround has no usable result for an infinity or a NaN, so these count as 0. For the rest it
    // removes the binary residue: 1.15 * 100 falls just under 115 and gives 115, where a plain
    // cast would give 114.
    if (!std::isfinite(amount)) return 0;
    // The system's one money rounding; the rounded value times 100 is a whole number.
    return static_cast<qint64>(std::llround(ui::round_money(amount) * 100.0));
}

double round2(double amount) { return from_cents(to_cents(amount)); }

FooterAccounts load_footer_accounts(const db::Database& mondrel) {
    FooterAccounts a;
    db::Recordset rs = mondrel.openRecordset(QStringLiteral("select par1_cde, par1_cpt from strparfac order by rowid"));
    // The map holds the addresses of the members of a, so storing through it fills the result
    // directly. A code that has no row leaves its member as it was, without an error.
    const std::map<QString, QString*> members = {
        {QStringLiteral("1"), &a.tva1}, {QStringLiteral("2"), &a.tva2}, {QStringLiteral("3"), &a.tva3},
        {QStringLiteral("8"), &a.pf},   {QStringLiteral("A"), &a.exo},  {QStringLiteral("B"), &a.por},
        {QStringLiteral("C"), &a.tvp},  {QStringLiteral("D"), &a.esc},
    };
    const int code = rs.fieldIndex(QStringLiteral("par1_cde"));
    const int account = rs.fieldIndex(QStringLiteral("par1_cpt"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString c = rs.value(code).toString();
        // The codes compare exactly: "a" is not the carriage code "A".
        auto it = members.find(c);
        // Skipped before the account is looked at, so a row with another code may have a null
        // account. When a known code appears twice, the later row wins, which is why the query is
        // ordered.
        if (it == members.end()) continue;
        const QVariant v = rs.value(account);
        if (journal_is_null(v))
            throw db::DbError(db::err::ValueRequired,
                              QStringLiteral("Le code %1 de la table des codes de facturation n'a pas de compte.").arg(c));
        *it->second = v.toString();
    }
    return a;
}

// The order of the tests matters: a line without amount gets its own account even if its article
// is unknown, and an unknown article is reported before a missing client. An area other than "O",
// "I" or "M", null included, uses cpt.
QString line_account(const QVariant& lineHt, const ArticleAccounts* article, const ClientRow* client) {
    if (journal_is_null(lineHt) || journal_num(lineHt) == 0.0) return kNoAmountAccount;
    if (!article) return kUnknownArticleAccount;
    if (!client) return kDefaultSalesAccount;
    const QString area = client->exp.toString();  // exact: "o" is not "O"
    const QVariant* field = &article->cpt;
    if (area == QLatin1String("O"))
        field = &article->cpte;
    else if (area == QLatin1String("I"))
        field = &article->cpts;
    else if (area == QLatin1String("M"))
        field = &article->cptm;
    if (journal_is_null(*field)) return kDefaultSalesAccount;
    return field->toString();
}

// Both words are 11 characters long, and their first 8 are "FACTURE " or "AVOIR   " without the
// "N° ". piece_invoice_number counts on these lengths: for KJ the label is "FACTURE 004512/NOM",
// for ZK "004512/NOM".
QString piece_label(const QString& codSte, bool creditNote, const QString& number, const QString& name) {
    const QString word = creditNote ? QStringLiteral("AVOIR   N° ") : QStringLiteral("FACTURE N° ");
    if (codSte == QLatin1String("JZ")) return number + name.left(25);
    if (codSte == QLatin1String("KJ")) return word.left(8) + number + QLatin1Char('/') + name.left(15);
    if (codSte == QLatin1String("ZK")) return number + QLatin1Char('/') + name.left(23);
    return word + number + QLatin1Char('/') + name.left(12);
}

QString piece_invoice_number(const QString& codSte, const QString& label) {
    // The number sits after the word of the label and before the "/" of the name; company JZ
    // writes its six digits straight before the name.
    if (codSte == QLatin1String("JZ")) return label.left(6).trimmed();
    // from is the length of the word in front of the number. In "AVOIR   N° 004512/NOM" the search
    // starts at 11, finds the slash at 17 and returns "004512". A label without a slash after that
    // point gives a null text.
    const qsizetype from = codSte == QLatin1String("KJ") ? 8 : codSte == QLatin1String("ZK") ? 0 : 11;
    const qsizetype slash = label.indexOf(QLatin1Char('/'), from);
    if (slash < 0 || label.size() < from) return QString();
    return label.mid(from, slash - from).trimmed();
}

// A null currency means the invoice is already in the journal's currency.
bool needs_conversion(const InvoiceHeader& h, const QString& monCpt) {
    if (journal_is_null(h.mon)) return false;
    return h.mon.toString() != monCpt;
}

std::optional<double> convert_amount(double amount, const InvoiceHeader& h, const QString& monCpt) {
    if (!needs_conversion(h, monCpt)) return amount;
    // eur holds the rate times 100000: with 200000, an amount of 100 becomes 50, and for a journal
    // in "FRF" 50 * 6.55957 = 327.98. Rounding comes once, after both steps. A null or zero rate
    // gives no amount, which also keeps the division from a zero.
    const double rate = journal_num(h.eur);
    if (rate == 0.0) return std::nullopt;
    double v = amount / (rate / 100000.0);
    if (monCpt == QLatin1String("FRF")) v = v * (655957.0 / 100000.0);
    return round2(v);
}

// The sign of ht alone makes a piece a credit note. Its amounts are then multiplied by -1 and its
// sides swapped, so that a negative total appears as a positive amount on the credit side. The
// lines must come sorted by account, without regard to case, since only neighbours are grouped.
Piece build_piece(const JournalContext& ctx, const InvoiceHeader& h, const std::vector<ValuedLine>& lines,
                  const ClientRow* client, int pieceNumber) {
    Piece piece;
    piece.creditNote = journal_num(h.ht) < 0;
    const QString lib = piece_label(ctx.cod_ste, piece.creditNote, h.no, h.nom);
    const double sign = piece.creditNote ? -1.0 : 1.0;

    auto entry = [&](const QString& account, double amount, bool debit) {
        JournalEntry e;
        e.pie = pieceNumber;
        e.mvt = static_cast<int>(piece.entries.size()) + 1;
        e.lib = lib;
        e.cpt = account;
        e.mon = amount == 0.0 ? 0.0 : amount;  // never a negative zero
        e.cod = debit ? QStringLiteral("D") : QStringLiteral("C");
        e.dte = h.datf;
        e.dech = h.ech;
        e.tri = h.tri;
        piece.entries.push_back(e);
        return &piece.entries.back();
    };
    bool convertible = true;
    // A missing rate gives 0 and lowers the flag; the piece is still built to its end and dropped
    // in one place, after the sales lines.
    auto converted = [&](double amount) {
        const std::optional<double> v = convert_amount(amount, h, ctx.mon_cpt);
        if (!v) convertible = false;
        return v.value_or(0.0);
    };

    // Client line: the total, converted like every other line of the piece.
    const double clientAmount = converted(journal_num(h.ttc));
    // c points into piece.entries, which may move when it grows, so the account has to be set
    // before the next entry is added.
    JournalEntry* c = entry(QString(), clientAmount * sign, !piece.creditNote);
    const QString& code = ctx.cod_ste;
    if (!client) {
        c->cpt = h.clt;
    } else if (code == QLatin1String("JX") || code == QLatin1String("JV")) {
        c->cpt = QStringLiteral("411") + (journal_is_null(client->cpt) ? h.clt : client->cpt.toString());
    } else if (code == QLatin1String("KJ") || code == QLatin1String("ZK") || code == QLatin1String("QX")) {
        if (journal_is_null(client->ccmx)) {
            c->cpt = h.clt;
        } else {
            c->cpt = client->ccmx.toString();
            // The collective account is set only along with a ccmx account of the client's own;
            // the client's code used in its place goes without one.
            c->cpcl = QStringLiteral("411");
        }
    } else {
        // Every company posts its client somewhere: the client's code.
        c->cpt = h.clt;
    }
    piece.clientAccount = c->cpt;

    // Footer lines: the cash discount is a debit of an invoice, the others are credits.
    auto footer = [&](const QString& account, double amount, bool discount) {
        const double v = converted(amount) * sign;
        // The comparison swaps the sides for a credit note: tax is a credit on an invoice (false,
        // false) and a debit on a credit note (false, true), and the discount the reverse.
        entry(account, v, discount != piece.creditNote);
    };
    // esc decides whether there is a line, mes is the amount posted.
    if (journal_num(h.esc) != 0) footer(ctx.accounts.esc, journal_num(h.mes), true);
    if (journal_num(h.tv1) != 0) footer(ctx.accounts.tva1, journal_num(h.tv1), false);
    if (journal_num(h.tv2) != 0) footer(ctx.accounts.tva2, journal_num(h.tv2), false);
    if (journal_num(h.tv3) != 0) footer(ctx.accounts.tva3, journal_num(h.tv3), false);
    // port brings both lines: the one for tvp is written even when its amount is 0.
    if (journal_num(h.port) != 0) {
        footer(ctx.accounts.por, journal_num(h.port), false);
        footer(ctx.accounts.tvp, journal_num(h.tvp), false);
    }
    if (journal_num(h.ffa) != 0) footer(ctx.accounts.pf, journal_num(h.ffa), false);
    if (journal_num(h.exo) != 0) footer(ctx.accounts.exo, journal_num(h.exo), false);

    // Sales lines: one per account, in ascending order of account (the lines come sorted).
    const double rem = journal_num(h.rem);
    for (size_t i = 0; i < lines.size();) {
        size_t j = i;
        double sum = 0;
        while (j < lines.size() && lines[j].imp.compare(lines[i].imp, Qt::CaseInsensitive) == 0) {
            sum += lines[j].ht;
            ++j;
        }
        // The percentage is taken on the sum of the account and rounded once. Three lines of 10.05
        // less 5 % give 30.15 * 0.95 = 28.64, where rounding each line first would give 28.65.
        // This happens in the invoice's currency, before footer converts the result.
        if (rem != 0) sum = sum * (100.0 - rem) / 100.0;
        sum = round2(sum);
        footer(lines[i].imp, sum, false);
        i = j;
    }

    if (!convertible) {
        piece.outcome = PieceOutcome::NotConvertible;
        piece.entries.clear();
        return piece;
    }

    // Balance check on the rounded totals.
    double deb = 0, cre = 0;
    for (const JournalEntry& e : piece.entries) (e.cod == QLatin1String("D") ? deb : cre) += e.mon;
    piece.debitCents = to_cents(deb);
    piece.creditCents = to_cents(cre);
    const qint64 gap = piece.debitCents - piece.creditCents;
    if (gap == 0) {
        piece.outcome = PieceOutcome::Balanced;
    } else if (std::llabs(gap) < 100) {
        piece.outcome = PieceOutcome::Completed;
        if (gap > 0)
            entry(kGainAccount, from_cents(gap), false);
        else
            entry(kLossAccount, from_cents(-gap), true);
    } else {
        piece.outcome = PieceOutcome::Unbalanced;
    }
    return piece;
}

// Only the last shared record is compared, so the saving comes from the lines of a piece arriving
// together; mixed pieces are kept correctly but take more room. A field added to JournalEntry must
// be carried here, in the comparison if it is shared, and in at(), or it is lost.
void JournalLines::push_back(const JournalEntry& e) {
    const bool same = !shared_.empty() && [&] {
        const Shared& s = shared_.back();
        return s.pie == e.pie && s.num == e.num && s.lib == e.lib && s.licp == e.licp && s.let == e.let &&
               s.rel1 == e.rel1 && s.rel2 == e.rel2 && s.dte == e.dte && s.dech == e.dech && s.tri == e.tri;
    }();
    if (!same) shared_.push_back({e.num, e.lib, e.licp, e.let, e.rel1, e.rel2, e.dte, e.dech, e.tri, e.pie});
    // Taken after the possible push, so size - 1 is the record that matches this entry, new or
    // not.
    lines_.push_back({static_cast<quint32>(shared_.size() - 1), e.mvt, e.mon, e.cpt, e.cpcl, e.cod});
}

JournalEntry JournalLines::at(size_t i) const {
    const Line& l = lines_.at(i);
    const Shared& s = shared_.at(l.shared);
    JournalEntry e;
    e.num = s.num;
    e.pie = s.pie;
    e.mvt = l.mvt;
    e.lib = s.lib;
    e.licp = s.licp;
    e.cpt = l.cpt;
    e.cpcl = l.cpcl;
    e.mon = l.mon;
    e.cod = l.cod;
    e.let = s.let;
    e.rel1 = s.rel1;
    e.rel2 = s.rel2;
    e.dte = s.dte;
    e.dech = s.dech;
    e.tri = s.tri;
    return e;
}

// Fifteen significant digits hide the binary residue and leave no trailing zeros: 1234.50 gives
// "1234,5" and 0.1 + 0.2 gives "0,3". From 1e15 up the text turns to exponent form.
QString plain_number(double value) {
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// The sign is written apart because the whole part of -0.05 is 0 and would lose it: the result is
// "-0,05".
QString fixed_number(double value) {
    const qint64 c = to_cents(value);
    const bool negative = c < 0;
    const qint64 a = negative ? -c : c;
    QString s = QString::number(a / 100) + QLatin1Char(',') + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return negative ? QStringLiteral("-") + s : s;
}

QString grouped_number(double value) {
    const qint64 c = to_cents(value);
    const bool negative = c < 0;
    const qint64 a = negative ? -c : c;
    QString whole = QString::number(a / 100);
    // Spaces go in from the right, so the positions still to come do not shift: "1234567" becomes
    // "1234 567", then "1 234 567". Stopping above 0 keeps "123" without a leading space.
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(' '));
    const QString s = whole + QLatin1Char(',') + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return negative ? QStringLiteral("-") + s : s;
}

}  // namespace kv::accounting
