/*
 * Fills, checks and stores the header of a sales document, from the choice of its client to the
 * row in the header table. HeaderValues carries the state: init_header sets the defaults,
 * load_client copies a client record over them, check_header and footer_amounts judge what was
 * entered, and write_header_fields puts it in a row. Adding, discarding, settling and updating a
 * document each run in one transaction on the database of its kind, and repeat their tests inside
 * it. Rows share fac_no and are told apart by fac_lg: 'ENT' is the header, '000' a placeholder
 * line, '001' the first text line. In fac_cpt, 'T' marks a transferred document and 'N' one still
 * open.
 */
#include "documents/facges_header_rules.h"
#include "documents/line_footer.h"
#include "documents/line_commit.h"

#include "documents/doc_kinds.h"
#include "documents/facges_rules.h"
#include "master/cltges_records.h"
#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"
#include "reference/due_date.h"

#include <QRandomGenerator>


namespace kv::documents {

namespace {

// A field the record lacks, a null one and an empty one all come out as empty text. Where the
// difference matters, ask hdr_is_null first.
QString hdr_text(const ClientRecord& c, const char* field) {
    return c.value(QString::fromLatin1(field)).toString();
}

// A field missing from the record counts as null, so a table without some column behaves like one
// where it was left null.
bool hdr_is_null(const ClientRecord& c, const char* field) {
    const QVariant v = c.value(QString::fromLatin1(field));
    return !v.isValid() || v.isNull();
}

ClientRecord hdr_record(const db::Recordset& rs) {
    ClientRecord r;
    const QStringList names = rs.fieldNames();
    for (int i = 0; i < names.size(); ++i) r.insert(names[i], rs.value(i));
    return r;
}

// The recordset is taken by value because reading moves its position. Rows are read from the
// current one to the end, and an empty result gives an empty vector.
std::vector<ClientRecord> hdr_rows(db::Recordset rs) {
    std::vector<ClientRecord> out;
    for (; !rs.eof(); rs.moveNext()) out.push_back(hdr_record(rs));
    return out;
}

// " and clt_zone = ?" with its value when the look-up is limited to a zone.
QString hdr_zone_clause(const QString& zone, QVariantList& params) {
    // The clause starts with " and", so the statement must already have its where. The zone is
    // appended to params, so every value for an earlier placeholder has to be in the list before
    // this call. An empty zone adds neither text nor value.
    if (zone.isEmpty()) return {};
    params << zone;
    return QStringLiteral(" and clt_zone = ?");
}

}  // namespace

// The match is exact, so "fac" or an empty kind is refused.
bool kind_can_be_created(const QString& kind) {
    static const QStringList kinds = {"DEV", "BTR", "CDE", "LIV", "FAC"};
    return kinds.contains(kind);
}

// Works in two stages. The first part runs each time; with reload set the function stops there,
// and the depot, the client's discount and family, the dates, the currency and the footer amounts
// keep what v already held.
void init_header(HeaderValues& v, const QString& kind, const QString& companyCode,
                 bool reload) {
    v.txtmemoc.clear();
    v.txtnom.clear();
    v.txtnom_fac.clear();
    v.txtl1.clear();
    v.txtl2.clear();
    v.txtl3.clear();
    v.txtl4.clear();
    v.txtl5.clear();
    v.Txtrglt = QStringLiteral("01");
    v.txtexp = QStringLiteral("N");
    v.txtchr = QStringLiteral("000");
    v.Txtrep = QStringLiteral("000");
    v.Txtnic.clear();
    v.txtpat.clear();
    v.txtbtr.clear();
    v.Txttar = QStringLiteral("1");
    v.Txtrem = QStringLiteral("0");
    // The trailing space in "FP " makes it three characters wide like the other codes;
    // position_on_code trims when it looks for such a code. For a company other than these two,
    // txttrs keeps its earlier value.
    if (companyCode == QLatin1String("QX")) {
        v.txttrs = (kind == QLatin1String("LIV") || kind == QLatin1String("BTR"))
                       ? QStringLiteral("FP ")
                       : QStringLiteral("NOS");
    } else if (companyCode == QLatin1String("CH")) {
        v.txttrs = QStringLiteral("TNT");
    }
    if (reload) return;
    // What the last document's client filled does not stay on a new one before its client is
    // chosen.
    v.txtdep.clear();
    v.txtremc.clear();
    v.txtfam_clt.clear();
    v.Txtfrn.clear();
    v.mskcdat = ui::empty_date();
    v.mskldat = ui::empty_date();
    // txtsai and Txteur are set together and must agree. On writing, Txteur goes to fac_eur as it
    // is, while the currency in fac_mon is worked out again from the company code, so a new
    // currency needs a change in both places.
    if (companyCode == QLatin1String("CH")) {
        v.txtsai = QStringLiteral("CHF");
        v.Txteur = 6777;
    } else {
        v.txtsai = QStringLiteral("EUR");
        v.Txteur = 655957;
    }
    // The amounts are kept as text, the way their boxes hold them; footer_amounts turns them into
    // numbers.
    v.Txtesc = QStringLiteral("0");
    v.Txtacpt = QStringLiteral("0");
    v.Txtport = QStringLiteral("0");
    v.Txtexo = QStringLiteral("0");
}

// Turns the client's clt_exp into the document's txtexp: "I" becomes "O" and "M" becomes "N". Any
// other value, an empty one included, passes through unchanged.
QString document_tax_territory(const QString& t) {
    if (t == QLatin1String("I")) return QStringLiteral("O");
    if (t == QLatin1String("M")) return QStringLiteral("N");
    return t;
}

// ---- Clients ---------------------------------------------------------------------------------

QString client_zone_limit(const QString& zoneProfile, const QString& zoneRight) {
    // An empty result means no limit, since hdr_zone_clause then adds nothing. Profile "03" with
    // right "O" gives "03"; profile "X", or any right other than "O", gives an empty text.
    if (zoneProfile != QLatin1String("X") && zoneRight == QLatin1String("O")) return zoneProfile;
    return {};
}

// Gives nothing both when the code does not exist and when the client lies outside the zone; the
// result does not tell the two apart.
std::optional<ClientRecord> find_client(const db::Database& mondrel, const QString& code,
                                        const QString& zone) {
    QVariantList params{code};
    const QString sql = QStringLiteral("select * from strclient where clt_cod = ?") +
                        hdr_zone_clause(zone, params) + QStringLiteral(" order by clt_nom");
    // Read forward: asked at every header, where a recordset's keys and pages cost more than
    // the row.
    std::optional<ClientRecord> found;
    mondrel.forEachRow(sql, params, [&](const QStringList& names, const QVariantList& values) {
        // The callback is run for further rows too, so this test is what keeps the first one.
        if (found) return;
        ClientRecord r;
        for (int i = 0; i < names.size(); ++i) r.insert(names[i], values.at(i));
        found = std::move(r);
    });
    return found;
}

// What was typed selects one of three searches. Empty text or a lone "%" lists every client,
// "%lyon" looks for "lyon" anywhere in the name, and "lyon" looks for names that begin with it.
// The zone limit, if any, applies to all three.
std::vector<ClientRecord> search_clients(const db::Database& mondrel, const QString& typed,
                                         const QString& zone) {
    QVariantList params;
    QString where = QStringLiteral(" where 1 = 1");
    if (typed.startsWith(QLatin1Char('%'))) {
        if (typed != QLatin1String("%")) {
            where = QStringLiteral(" where ") + db::folded_like(QStringLiteral("clt_nom"));
            // Only the typed part goes through like_escape; the two outer "%" are added afterwards
            // so that they stay wildcards. "% lyon " is cut to "lyon" and bound as "%lyon%".
            params << QStringLiteral("%") + db::like_escape(typed.mid(1).trimmed()) +
                          QStringLiteral("%");
        }
    } else if (!typed.isEmpty()) {
        // The first n characters of the name, n the length typed, against the trimmed text.
        where = QStringLiteral(" where ") + db::folded_prefix(QStringLiteral("clt_nom"));
        // Two values are bound here, length first and text second, and the zone must follow them.
        // The length counts spaces that the text loses: "LY " binds 3 and "LY".
        params << typed.size() << typed.trimmed();
    }
    const QString sql = QStringLiteral("select * from strclient") + where +
                        hdr_zone_clause(zone, params) + QStringLiteral(" order by clt_nom");
    return hdr_rows(mondrel.openRecordset(sql, params));
}

// The comparison wants 'O' itself, so a client whose clt_fac is null is left out of the list.
std::vector<ClientRecord> billable_clients(const db::Database& mondrel, const QString& zone) {
    QVariantList params;
    const QString sql = QStringLiteral("select * from strclient where clt_fac = 'O'") +
                        hdr_zone_clause(zone, params) + QStringLiteral(" order by clt_nom");
    return hdr_rows(mondrel.openRecordset(sql, params));
}

std::vector<ClientRecord> clients_of_depot(const db::Database& mondrel, const QString& depot,
                                           const QString& zone) {
    QVariantList params{depot};
    const QString sql = QStringLiteral("select * from strclient where clt_dep = ?") +
                        hdr_zone_clause(zone, params) + QStringLiteral(" order by clt_nom");
    return hdr_rows(mondrel.openRecordset(sql, params));
}

// Builds the text of one list entry, for example "001234 # ATELIER # LYON". The code has to stay
// in front, because entry_code and position_on_code read it back from there. A null field leaves
// its part empty but keeps the separators.
QString client_entry(const ClientRecord& c) {
    return hdr_text(c, "clt_cod") + QStringLiteral(" # ") + hdr_text(c, "clt_nom") +
           QStringLiteral(" # ") + hdr_text(c, "clt_l5");
}

QString pad_client_code(const QString& code) { return master::mask_code(code); }

QString entry_code(const QString& entry) { return facges::pick_code(entry); }

// Finds the entry to select for a code. The first search answers 0 both for the first entry and
// for no match, so a 0 is believed only if the list is empty or its first entry really starts with
// the code. Otherwise a second pass compares the trimmed codes.
int position_on_code(const QStringList& entries, const QString& code, bool carrierList) {
    const int i = facges::position_on_code(entries, code, carrierList);
    if (i > 0 || entries.isEmpty() || entries.front().left(code.size()) == code) return i;
    // A code of another width than the list's codes still finds its entry by its code part
    // (a stored carrier "FP " is the entry of code "FP").
    for (int k = 0; k < entries.size(); ++k) {
        if (entry_code(entries[k]).trimmed() == code.trimmed()) return k;
    }
    // With no match in either pass the result is still 0, the same as for the first entry, so
    // callers that must know have to compare the code themselves.
    return 0;
}

QString client_refusal_text(ClientRefusal r) {
    // There is no default branch, so a compiler that warns about unhandled enum values can point
    // here when a refusal is added. Unknown is not a result of check_client, which already has a
    // record in hand.
    switch (r) {
    case ClientRefusal::None: return {};
    case ClientRefusal::Unknown: return QStringLiteral("ce code client n'existe pas");
    case ClientRefusal::NotBillable:
        return QStringLiteral("ce code client n'est pas autorisé en facturation");
    case ClientRefusal::SameDepot: return QStringLiteral("dépots identiques !! impossible");
    case ClientRefusal::Deleted: return QStringLiteral("Impossible cette fiche est supprimée");
    }
    return {};
}

// The first refusal found wins, so the order decides the message: a client that is both not
// billable and deleted is reported as NotBillable.
ClientRefusal check_client(const ClientRecord& c, const QString& kind,
                           const QString& transferDepot) {
    if (hdr_text(c, "clt_fac") == QLatin1String("N")) return ClientRefusal::NotBillable;
    // Only a transfer compares depots, and only once one is known. Without the empty test, a
    // client that has no depot would equal an unset transfer depot and be refused as SameDepot.
    if (kind == QLatin1String("BTR") && !transferDepot.isEmpty() &&
        hdr_text(c, "clt_dep") == transferDepot)
        return ClientRefusal::SameDepot;
    if (hdr_text(c, "clt_resp") == QLatin1String("FICHE SUPPRIMEE")) return ClientRefusal::Deleted;
    return ClientRefusal::None;
}

// Works in three layers whose order matters: defaults first, then the client's fields that are not
// null, then the billing or delivery address over the main one. Without the first layer, a null
// field would leave the previous client's value in the box.
void load_client(HeaderValues& v, const ClientRecord& c, const QString& kind,
                 const QString& companyName, const QString& companyCode) {
    // What a previous client filled goes back to the header's defaults first.
    v.txtnom.clear();
    v.txtnom_fac.clear();
    v.txtl1.clear();
    v.txtl2.clear();
    v.txtl3.clear();
    v.txtl4.clear();
    v.txtl5.clear();
    v.txtdep.clear();
    v.Txtrep = QStringLiteral("000");
    v.txtexp = QStringLiteral("N");
    v.Txtrglt = QStringLiteral("01");
    v.txtremc.clear();
    v.Txtnic.clear();
    v.txtmemoc.clear();
    Q_UNUSED(companyCode);

    // A null field leaves the default in place, but empty text that is not null replaces it: a
    // null clt_rep keeps "000", while an empty one leaves Txtrep empty.
    auto copy = [&](const char* field, QString& box) {
        if (!hdr_is_null(c, field)) box = hdr_text(c, field);
    };
    const QString code = hdr_text(c, "clt_cod");
    v.txtcde = code;
    copy("clt_nom", v.txtnom);
    copy("clt_l1", v.txtl1);
    const bool isInvoice = kind == QLatin1String("FAC");
    const bool tambrix = companyName == QLatin1String("TAMBRIX");
    const bool billingNameClient = code == QLatin1String("005101") ||
                                   code == QLatin1String("005102") ||
                                   code == QLatin1String("005104");
    // For these three codes, on invoices outside TAMBRIX, clt_fac1 serves as the billing name
    // instead of an address line, so txtl1 is emptied. If clt_fac1 is null the billing name stays
    // empty from the reset above.
    if (isInvoice && !tambrix && billingNameClient) {
        copy("clt_fac1", v.txtnom_fac);
        v.txtl1.clear();
    } else {
        copy("clt_nom", v.txtnom_fac);
    }
    copy("clt_l2", v.txtl2);
    copy("clt_l3", v.txtl3);
    copy("clt_l4", v.txtl4);
    copy("clt_l5", v.txtl5);
    copy("clt_dep", v.txtdep);
    copy("clt_rep", v.Txtrep);
    if (!hdr_is_null(c, "clt_exp")) v.txtexp = document_tax_territory(hdr_text(c, "clt_exp"));
    copy("clt_rgt", v.Txtrglt);
    copy("clt_rem", v.txtremc);
    copy("clt_nic", v.Txtnic);
    copy("clt_memo", v.txtmemoc);

    // Takes an address as a whole or not at all, so that two addresses never mix. One filled line
    // among the five is enough to replace all of them, blanks included: with only clt_liv2 filled,
    // txtl2 gets it and the other four become empty. With none filled, the main address stays.
    // keepFirstEmpty leaves out the first line when it already serves as the billing name.
    auto address = [&](const char* prefix, bool keepFirstEmpty) {
        QStringList lines;
        bool any = false;
        for (int i = 1; i <= 5; ++i) {
            const QString f = QString::fromLatin1(prefix) + QString::number(i);
            const QString t = c.value(f).toString();
            lines << t;
            if (!t.isEmpty()) any = true;
        }
        if (!any) return;
        v.txtl1 = keepFirstEmpty ? QString() : lines[0];
        v.txtl2 = lines[1];
        v.txtl3 = lines[2];
        v.txtl4 = lines[3];
        v.txtl5 = lines[4];
    };
    // Must come after the copies of clt_l1 to clt_l5, which it overrides. Invoices take the
    // clt_fac lines, BTR and LIV the clt_liv lines; DEV and CDE keep the main address.
    if (isInvoice) address("clt_fac", !tambrix && billingNameClient);
    if (kind == QLatin1String("BTR") || kind == QLatin1String("LIV")) address("clt_liv", false);

    // The family is not part of the reset at the top, so its default is set here, just before the
    // copy that may replace it. The zone below has no default: a null one becomes empty text.
    v.txtfam_clt = QStringLiteral("000");
    copy("clt_fam", v.txtfam_clt);
    v.x_clt_zone_arrivee = hdr_text(c, "clt_zone");
}

// ---- Checks --------------------------------------------------------------------------------

HeaderCheckResult check_header(const HeaderValues& v, const QString& kind, const QString& exitDepot,
                         const QString& depotRight) {
    // The tests stop at the first refusal, so the messages concern one fault at a time. The
    // outcome tells a header to be given up (Abandoned) from one where only the depot has to
    // change (RefusedOnDepot). A header that passes returns r as it was built.
    HeaderCheckResult r;
    const QString abandon = QStringLiteral("Opération abandonnée");
    // The code "999999" is treated as if no client had been entered.
    if (v.txtcde.isEmpty() || v.txtcde == QLatin1String("999999")) {
        r.outcome = CheckOutcome::Abandoned;
        r.messages << QStringLiteral("N° Client obligatoire") << abandon;
        return r;
    }
    // Only the first three characters count, so a whole list entry may be passed: "QUA # ..." is
    // checked as "QUA". write_header_fields cuts the depot in the same way.
    const QString depot = exitDepot.left(3);
    if (kind == QLatin1String("BTR") && depot.trimmed().isEmpty()) {
        r.outcome = CheckOutcome::RefusedOnDepot;
        r.messages << QStringLiteral("Dépot non sélectionné");
        return r;
    }
    // These two depots are closed to a user whose right is "N", whatever the kind of document. Any
    // other value of the right lets them through.
    if (depotRight == QLatin1String("N") &&
        (depot == QLatin1String("999") || depot == QLatin1String("QUA"))) {
        r.outcome = CheckOutcome::RefusedOnDepot;
        r.messages << QStringLiteral("Vous n'avez pas d'habilitation sur ce dépôt");
        return r;
    }
    // An untouched box holds the empty mask rather than an empty text, so both have to be tested.
    if (v.Mskfdat.isEmpty() || v.Mskfdat == ui::empty_date()) {
        r.outcome = CheckOutcome::Abandoned;
        r.messages << QStringLiteral("date obligatoire") << abandon;
        return r;
    }
    return r;
}

// Reads the five footer boxes, and gives amounts only if all of them are accepted. At the first
// refusal it returns nothing and, when error is not null, sets it to the caption and the reason,
// as in "Acompte : ...".
std::optional<FooterAmounts> footer_amounts(const HeaderValues& v, QString* error) {
    FooterAmounts a;
    struct Box {
        const QString* text;
        double* value;
        FooterBox kind;
        const char* caption;
    };
    // Ties each box to the member of a that receives its number, the kind of bounds to apply and
    // its caption. The order of the rows decides which refusal is reported when several boxes are
    // wrong. The captions hold accented letters, hence fromUtf8 below.
    const Box boxes[] = {{&v.Txtrem, &a.rem, FooterBox::Discount, "% Remise"},
                         {&v.Txtesc, &a.esc, FooterBox::Escompte, "% Escompte"},
                         {&v.Txtacpt, &a.acpt, FooterBox::Amount, "Acompte"},
                         {&v.Txtport, &a.port, FooterBox::Amount, "Frais de Port"},
                         {&v.Txtexo, &a.exo, FooterBox::Amount, "Montant Exonéré"}};
    // The same bounds as when each box is left, for a value put back without leaving it.
    for (const Box& b : boxes) {
        const QString refusal = footer_refusal(*b.text, b.kind, QString::fromUtf8(b.caption), b.value);
        if (!refusal.isEmpty()) {
            if (error) *error = QStringLiteral("%1 : %2").arg(QString::fromUtf8(b.caption), refusal);
            return std::nullopt;
        }
    }
    return a;
}

// ---- Payment terms --------------------------------------------------------------------------

PaymentTerms payment_terms(const db::Database& mondrel, const QString& code,
                           const QString& documentDate) {
    PaymentTerms t;
    db::Recordset rs =
        mondrel.openRecordset(QStringLiteral("select * from strparrgt where cde_rglt = ?"), {code});
    const QDate date = ui::parse_french_date(documentDate);
    // With an unknown code the due date falls back to the document's own date, or to the empty
    // mask when that date cannot be read. The label is not filled in that case.
    if (rs.eof()) {
        t.dueDate = date.isValid() ? documentDate : ui::empty_date();
        return t;
    }
    t.found = true;
    t.label = rs.text(QStringLiteral("lib_rglt"));
    t.dueDate = ui::format_french_date(reference::due_date(date, rs.number(QStringLiteral("a")),
                                                           rs.number(QStringLiteral("B")), rs.number(QStringLiteral("c"))));
    return t;
}

// Groups the digits by three: -1234567.5 is first "-1234567,50" and ends as "-1 234 567,50". The
// sign is taken off before grouping, otherwise "-123" would become "- 123".
QString format_cumul(double ht) {
    QString s = ui::format_number(ht, 2);  // "-1234,50"
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative) s.remove(0, 1);
    const int comma = s.indexOf(QLatin1Char(','));
    QString whole = s.left(comma);
    const QString decimals = s.mid(comma);
    // Goes from right to left so that a space already inserted does not shift the places still to
    // come. For "1234567" the spaces go in at 4, then at 1.
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(' '));
    return (negative ? QStringLiteral("-") : QString()) + whole + decimals;
}

// Reverses format_cumul: "1 234,50" loses its space and is read as 1234.5. Text that is not a
// number counts as 0.
double cumul_value(const QString& shown) {
    QString t = shown;
    t.remove(QLatin1Char(' '));
    return ui::parse_number(t).value_or(0);
}

// ---- Header row ------------------------------------------------------------------------------

void write_header_fields(db::Recordset& row, const HeaderValues& v, const HeaderWrite& w) {
    // Only sets values: the caller must have called addNew or edit before, and must call update
    // afterwards. Every write puts fac_cpt back to "N", so an existing row has to be tested for
    // "T" before it gets here.
    auto set = [&](const char* field, const QVariant& value) {
        row.setValue(QString::fromLatin1(field), value);
    };
    // An empty date is stored as the mask. The order date further down is the exception and is
    // stored empty.
    auto date = [](const QString& d) { return d.isEmpty() ? ui::empty_date() : d; };
    // Once the footer is shown, the client's code and names are no longer written, and an existing
    // row keeps those it has.
    if (!w.footerShown) {
        set("fac_clt", v.txtcde);
        set("fac_nom", v.txtnom);
        set("fac_nom_edt", v.txtnom_fac);
    }
    set("fac_rep", v.Txtrep);
    set("fac_refc", v.Txtfrn);
    set("fac_rem", w.amounts.rem);
    // An order date left empty is stored empty: the mask is only how an empty box shows.
    set("fac_datc", v.mskcdat == ui::empty_date() ? QString() : v.mskcdat);
    set("fac_datf", date(v.Mskfdat));
    set("fac_ech", date(v.Mskedat));
    set("tri_datf", ui::date_sort_key(date(v.Mskfdat)));
    set("fac_pat", v.txtpat);
    set("fac_btr", v.txtbtr);
    set("fac_chr", v.txtchr);
    set("fac_trs", v.txttrs);
    set("fac_cpt", QStringLiteral("N"));
    set("fac_l1", v.txtl1);
    set("fac_l2", v.txtl2);
    set("fac_l3", v.txtl3);
    set("fac_l4", v.txtl4);
    set("fac_l5", v.txtl5);
    set("fac_exp", v.txtexp);
    set("fac_blv", QStringLiteral("000000"));
    set("fac_mon", w.companyCode == QLatin1String("CH") ? QStringLiteral("CHF")
                                                         : QStringLiteral("EUR"));
    set("fac_eur", v.Txteur);
    set("fac_rglt", v.Txtrglt);
    set("fac_esc", w.amounts.esc);
    set("fac_acpt", w.amounts.acpt);
    set("fac_port", w.amounts.port);
    set("fac_exo", w.amounts.exo);
    set("fac_fco", v.franco ? QStringLiteral("O") : QStringLiteral("N"));
    set("fac_ht", w.ht);
    // A transfer keeps its exit depot in fac_mon, so this has to follow the line that puts the
    // currency there.
    if (w.kind == QLatin1String("BTR")) set("fac_mon", w.exitDepot.left(3));
    // The delivery date concerns orders only, and the column is tested first because not every
    // header table need have it.
    if (w.kind == QLatin1String("CDE") && row.hasField(QStringLiteral("fac_datl")))
        set("fac_datl", date(v.mskldat));
}

// The year is the last four characters of the date text: "15/03/2024" gives "2024".
QString document_year(const QString& documentDate) { return documentDate.right(4); }

// Table names come from the fixed table of kinds, never from input.
bool document_exists(const db::Database& kindDb, const QString& number,
                     const QString& headerTable) {
    // Counts every row with this number, whatever its year or its fac_lg.
    return kindDb
        .scalar(QStringLiteral("select count(*) from %1 where fac_no = ?").arg(headerTable),
                {number})
        .toInt() > 0;
}

double lines_total(const db::Database& kindDb, const QString& number,
                   const QString& lineTable, bool withTax) {
    // The placeholder line '000' is left out of the sum, and coalesce turns the null sum of a
    // document without lines into 0.
    return kindDb
        .scalar(QStringLiteral("select coalesce(sum(%2), 0) from %1 "
                               "where fac_no = ? and fac_lg <> '000'")
                    .arg(lineTable, withTax ? QStringLiteral("fac_ttc") : QStringLiteral("fac_ht")),
                {number})
        .toDouble();
}

namespace {

// The rowid of the header row just added, taken past every rowid the table holds by a random
// step: a header removed and made again under the same number (the last of the table) would
// otherwise take the rowid of the one removed, and the window that opened the first could not
// tell the two apart.
qint64 stamp_new_header(const db::Database& kindDb, const QString& table) {
    // The highest rowid belongs to the header just added only as long as nothing else has been
    // inserted since, so this must run straight after the insert and in the same transaction.
    const qint64 added = kindDb.scalar(QStringLiteral("select max(rowid) from %1").arg(table)).toLongLong();
    // Zero means the table is empty. Above 2^60 the row keeps its rowid, which leaves ample room
    // below the 64-bit limit for the step added next.
    if (added <= 0 || added > (qint64(1) << 60)) return added;
    // The draw runs from 0 to 2^24 - 1 and the 1 makes the step at least one. A row added as 120
    // with a draw of 5000 becomes 5121.
    const qint64 stamped = added + 1 + QRandomGenerator::system()->bounded(1 << 24);
    kindDb.execute(QStringLiteral("update %1 set rowid = ? where rowid = ?").arg(table), {stamped, added});
    return stamped;
}

NewHeader write_new_header(const db::Database& kindDb, const db::Database& mondrel, const HeaderValues& typed,
                     const HeaderWrite& w, const QString& sourceTransfer, const data::AttachedCounter* counter) {
    // Works on a copy because the counter may replace txtno. The caller's values keep the old
    // number, and the one really used comes back in added.number.
    HeaderValues v = typed;
    const QString year = document_year(v.Mskfdat);
    // The label of the article "JAN2017", written as a first text line when it exists.
    QString textLine;
    bool hasTextLine = false;
    // Without an open database or without this article, no text line is written. An article whose
    // label is null still gives a line, with empty text.
    if (mondrel.isOpen())
        mondrel.forEachRow(QStringLiteral("select art_li1 from strarticle where art_ref = ?"),
                           {QStringLiteral("JAN2017")}, [&](const QStringList&, const QVariantList& v) {
                               hasTextLine = true;
                               textLine = v.at(0).isNull() ? QString() : v.at(0).toString();
                           });
    NewHeader added;
    db::in_transaction(kindDb, [&] {
        // The number is taken first because the duplicate test and every row below depend on it,
        // and inside the transaction so that the counter and the document move together.
        if (counter) v.txtno = counter->take();
        added.number = v.txtno;
        // A number already in use ends in one of two ways. A number typed by hand throws; one from
        // the counter returns with duplicate set and no row written, so the caller must look at
        // that flag before using the result, and can call again for the next number.
        if (document_exists(kindDb, v.txtno, w.headerTable)) {
            if (counter) {
                added.duplicate = true;  // committed: the counter goes past the number in use
                return;
            }
            throw db::DbError(db::err::DuplicateKey,
                              QStringLiteral("cette facture existe déjà"));
        }
        // The source note is marked "T" in the same transaction as the new document is written, so
        // neither can be stored without the other. It is looked up in the same header table as the
        // new document.
        if (!sourceTransfer.isEmpty()) {
            db::Recordset src = kindDb.openRecordset(
                QStringLiteral("select * from %1 where fac_no = ? and fac_lg = 'ENT'")
                    .arg(w.headerTable),
                {sourceTransfer});
            if (src.eof())
                throw db::DbError(db::err::NoCurrentRecord,
                                  QStringLiteral("Le bon de transfert n° %1 n'existe plus.")
                                      .arg(sourceTransfer));
            // Tested before the mark is set, so that one note cannot be transferred into two
            // documents.
            if (src.text(QStringLiteral("fac_cpt")) == QLatin1String("T"))
                throw db::DbError(
                    db::err::Locked,
                    QStringLiteral("Ce document ne peut pas être transféré ...il est transféré/facturé"));
            src.edit();
            src.setValue(QStringLiteral("fac_cpt"), QStringLiteral("T"));
            src.update();
        }
        db::Recordset head = kindDb.openForAdding(w.headerTable);
        head.addNew();
        head.setValue(QStringLiteral("fac_aa"), year);
        head.setValue(QStringLiteral("fac_no"), v.txtno);
        head.setValue(QStringLiteral("fac_lg"), QStringLiteral("ENT"));
        // Set here as well because write_header_fields leaves the client out when the footer is
        // shown, and a new row must have one.
        head.setValue(QStringLiteral("fac_clt"), v.txtcde);
        write_header_fields(head, v, w);
        // These columns are filled only on CH invoices, and only in tables that have them.
        if (w.companyCode == QLatin1String("CH") && w.kind == QLatin1String("FAC") &&
            head.hasField(QStringLiteral("pln_reg"))) {
            head.setValue(QStringLiteral("pln_reg"), QStringLiteral("N"));
            head.setValue(QStringLiteral("pln_mode"), QString());
            head.setValue(QStringLiteral("pln_drg"), ui::empty_date());
            head.setValue(QStringLiteral("pln_rgd"), ui::empty_sort_key());
        }
        head.update();
        // Has to follow update(), since the row has no rowid to read before it is stored.
        added.row = stamp_new_header(kindDb, w.headerTable);
        // Each new document gets a placeholder line '000' with its keys and client but no amounts.
        // The counts and sums in this code leave it out by its number.
        db::Recordset lines = kindDb.openForAdding(w.lineTable);
        lines.addNew();
        lines.setValue(QStringLiteral("fac_aa"), year);
        lines.setValue(QStringLiteral("fac_no"), v.txtno);
        lines.setValue(QStringLiteral("fac_lg"), QStringLiteral("000"));
        lines.setValue(QStringLiteral("fac_clt"), v.txtcde);
        lines.update();
        // fac_nbl is left unset on purpose of recognition: kAutomaticLine takes a '001' line with
        // reference 'TX' and no note number for the automatic one, and discarding a document
        // relies on that.
        if (hasTextLine) {
            lines.addNew();
            lines.setValue(QStringLiteral("fac_aa"), year);
            lines.setValue(QStringLiteral("fac_no"), v.txtno);
            lines.setValue(QStringLiteral("fac_lg"), QStringLiteral("001"));
            lines.setValue(QStringLiteral("fac_clt"), v.txtcde);
            lines.setValue(QStringLiteral("fac_ref"), QStringLiteral("TX"));
            lines.setValue(QStringLiteral("fac_li1"), textLine);
            lines.update();
        }
    });
    return added;
}

}  // namespace

void add_document_header(const db::Database& kindDb, const db::Database& mondrel, const HeaderValues& v,
                         const HeaderWrite& w, const QString& sourceTransfer) {
    // Passing no counter means the number in v is used as it stands, and a number already taken
    // throws instead of setting a flag.
    write_new_header(kindDb, mondrel, v, w, sourceTransfer, nullptr);
}

NewHeader add_numbered_document_header(const db::Database& kindDb, const db::Database& mondrel,
                                       const HeaderValues& v, const HeaderWrite& w, const QString& sourceTransfer,
                                       const data::AttachedCounter& counter) {
    // With a counter, the number in v is ignored and the caller reads the real one, or the
    // duplicate flag, from the result.
    return write_new_header(kindDb, mondrel, v, w, sourceTransfer, &counter);
}

namespace {
// The automatic text line of a new document; a line taken over from a note carries that note's
// number.
const QString kAutomaticLine = QStringLiteral("fac_lg = '001' and fac_ref = 'TX' and coalesce(fac_nbl, '') = ''");
}  // namespace

// Adds two counts, one from each table, and wants both at zero. A number with no rows at all
// therefore also counts as a document without lines.
bool document_without_lines(const db::Database& kindDb, const QString& number, const QString& headerTable,
                            const QString& lineTable) {
    // Any line but the placeholder and the automatic text line, and any sub-header of an
    // invoiced note, make it a document with lines.
    const int entered =
        kindDb.scalar(QStringLiteral("select count(*) from %1 where fac_no = ? and fac_lg <> '000' and not (%2)")
                          .arg(lineTable, kAutomaticLine),
                      {number})
            .toInt() +
        kindDb.scalar(QStringLiteral("select count(*) from %1 where fac_no = ? and fac_lg <> 'ENT'").arg(headerTable),
                      {number})
            .toInt();
    return entered == 0;
}

// Undoes what write_new_header stored: the two automatic lines, the header row, the mark on the
// source note and, when a counter is given, the number.
DiscardedDocument discard_document_without_lines(const db::Database& kindDb, const QString& number,
                                                 const QString& headerTable, const QString& lineTable,
                                                 const QString& sourceTransfer, const data::AttachedCounter* counter) {
    DiscardedDocument out;
    db::in_transaction(kindDb, [&] {
        // Asked again inside the transaction, so a line entered since the caller last looked keeps
        // the document.
        if (!document_without_lines(kindDb, number, headerTable, lineTable)) return;
        const QString& automatic = kAutomaticLine;
        kindDb.execute(QStringLiteral("delete from %1 where fac_no = ? and (fac_lg = '000' or (%2))").arg(lineTable, automatic),
                       {number});
        kindDb.execute(QStringLiteral("delete from %1 where fac_no = ? and fac_lg = 'ENT'").arg(headerTable), {number});
        // Puts the source note back to "N"; left at "T", it would be refused at the next attempt
        // to transfer it.
        if (!sourceTransfer.isEmpty())
            kindDb.execute(QStringLiteral("update %1 set fac_cpt = 'N' where fac_no = ? and fac_lg = 'ENT'").arg(headerTable),
                           {sourceTransfer});
        out.removed = true;
        // The document is removed whether or not the number can be given back; numberBack tells
        // which it was.
        if (counter) out.numberBack = counter->give_back(number);
    });
    return out;
}

// A null fac_ttc on the header row is the sign that no totals were ever stored.
// write_header_fields does not touch that column, so rewriting the header does not hide the sign.
bool document_without_totals(const db::Database& kindDb, const QString& number, const QString& headerTable) {
    return kindDb
        .scalar(QStringLiteral("select count(*) from %1 where fac_no = ? and fac_lg = 'ENT' and fac_ttc is null")
                    .arg(headerTable),
                {number})
        .toInt() > 0;
}

bool units_bound_to(const db::Database& products, const QString& number) {
    // A products database that is closed or lacks the table means that no unit is bound, rather
    // than an error.
    if (!products.isOpen() || !products.hasTable(QStringLiteral("strproduit"))) return false;
    return products.scalar(QStringLiteral("select 1 from strproduit where num_vte = ? limit 1"), {number}).isValid();
}

// Ends a document left without totals in one of two ways: it is deleted and its number given back,
// or it is kept and its totals are computed from its lines. It does nothing if the totals have
// been stored in the meantime.
DiscardedDocument settle_document_without_totals(const db::Database& kindDb, const QString& number,
                                                 const QString& headerTable, const QString& lineTable,
                                                 bool unitsBound, const data::AttachedCounter* counter) {
    DiscardedDocument out;
    db::in_transaction(kindDb, [&] {
        if (!document_without_totals(kindDb, number, headerTable)) return;
        // A note invoiced into it would stay marked invoiced: such an invoice is kept.
        const bool notes =
            kindDb.scalar(QStringLiteral("select 1 from %1 where fac_no = ? and fac_lg <> 'ENT' limit 1").arg(headerTable),
                          {number})
                .isValid() ||
            kindDb.scalar(QStringLiteral("select 1 from %1 where fac_no = ? and coalesce(fac_nbl, '') <> '' limit 1")
                              .arg(lineTable),
                          {number})
                .isValid();
        // give_back changes the counter, so it stands last and is reached only when nothing else
        // prevents deletion. Unlike in discard_document_without_lines, a number that cannot be
        // given back keeps the document, which avoids a gap in the numbering.
        if (!unitsBound && !notes && counter && counter->give_back(number)) {
            // All lines go here, entered ones included, not just the automatic ones.
            kindDb.execute(QStringLiteral("delete from %1 where fac_no = ?").arg(lineTable), {number});
            kindDb.execute(QStringLiteral("delete from %1 where fac_no = ? and fac_lg = 'ENT'").arg(headerTable), {number});
            out.removed = true;
            out.numberBack = true;
            return;
        }
        // Kept: its totals as its print computes them before any footer amount is typed (the
        // counted lines, by VAT code: "1", "2", any other but "0" the third).
        const QString counted = QStringLiteral(" from %1 where fac_no = ? and fac_lg <> '000' and coalesce(fac_ref, '') <> "
                                               "'TX' and (coalesce(fac_imm, '') <> '' or coalesce(fac_qte, 0) <> 0)")
                                    .arg(lineTable);
        // Maps each VAT code to a slot from 0 to 3, which is what keeps k within the arrays of
        // four. An empty or null code goes to slot 3.
        const QString bucket = QStringLiteral("case coalesce(fac_tva, '') when '0' then 0 when '1' then 1 when '2' then "
                                              "2 else 3 end");
        // Zeroed because a slot without lines gives no row in the result and must still count as
        // 0.
        std::array<double, 4> ht{}, ttc{};
        db::Recordset rs = kindDb.openRecordset(QStringLiteral("select %1 as k, total(fac_ht) as ht, total(fac_ttc) as "
                                                               "ttc")
                                                        .arg(bucket) +
                                                    counted + QStringLiteral(" group by k"),
                                                {number});
        for (; !rs.eof(); rs.moveNext()) {
            const int k = rs.value(QStringLiteral("k")).toInt();
            // The net amount is rounded per VAT code before being added up, while the amount with
            // tax is rounded only in the sum and in the tax differences. Changing either order can
            // move a total by a cent.
            ht[static_cast<size_t>(k)] = kv::ui::round_money(rs.value(QStringLiteral("ht")).toDouble());
            ttc[static_cast<size_t>(k)] = rs.value(QStringLiteral("ttc")).toDouble();
        }
        // Slot 0 counts in both totals but has no tax column. With 50 net in slot 0, and 100 net
        // and 120 with tax in slot 1, fac_tv1 is 20, fac_ht 150 and fac_ttc 170.
        const double netHt = kv::ui::round_money(ht[0] + ht[1] + ht[2] + ht[3]);
        const double totTtc = kv::ui::round_money(ttc[0] + ttc[1] + ttc[2] + ttc[3]);
        // Writing fac_ttc also ends the "without totals" state, so a second call leaves the
        // document alone. With no counted line the totals become 0, not null.
        kindDb.execute(QStringLiteral("update %1 set fac_tv1 = ?, fac_tv2 = ?, fac_tv3 = ?, fac_ht = ?, fac_ttc = ? "
                                      "where fac_no = ? and fac_lg = 'ENT'")
                           .arg(headerTable),
                       {kv::ui::round_money(ttc[1] - ht[1]), kv::ui::round_money(ttc[2] - ht[2]),
                        kv::ui::round_money(ttc[3] - ht[3]), netHt, totTtc, number});
    });
    return out;
}

// Rewrites an existing header after making sure that it is still the one that was opened. Every
// test comes before edit(), so a refusal leaves the row as it was.
void update_document_header(const db::Database& kindDb, const HeaderValues& v,
                            const HeaderWrite& w) {
    db::in_transaction(kindDb, [&] {
        // A headerRow of 0 accepts any header with this number. Otherwise the rowid must match
        // too, which is how a header removed and made again under the same number is noticed,
        // thanks to the step taken in stamp_new_header.
        db::Recordset head = kindDb.openRecordset(
            QStringLiteral("select * from %1 where fac_no = ? and fac_lg = 'ENT' and (? = 0 or rowid = ?)")
                .arg(w.headerTable),
            {v.txtno, w.headerRow, w.headerRow});
        // With a known row, finding nothing means the document was removed or replaced since it
        // was opened, which gets its own exception; without one, the number simply does not exist.
        if (head.eof() && w.headerRow > 0) throw DocumentGone(document_replaced_text(w.kind, v.txtno));
        if (head.eof())
            throw db::DbError(db::err::NoCurrentRecord,
                              QStringLiteral("cette facture n'existe pas"));
        // Transferred meanwhile at another desk: rewriting it would make it "N" again, and the
        // next transfer would send it to the accounts a second time.
        if (head.text(QStringLiteral("fac_cpt")) == QLatin1String("T"))
            throw DocumentGone(document_transferred_text(w.kind, v.txtno, kNothingWritten));
        // Run inside the transaction and before the first change, so that nothing can be written
        // between the check and the update.
        if (w.loaded) w.loaded->check(kindDb);
        head.edit();
        write_header_fields(head, v, w);
        head.update();
    });
}

namespace {
// Names the header columns that a loaded card covers. Columns such as fac_cpt, fac_mon and the
// footer amounts are also written by write_header_fields but are not listed. fac_datl is asked for
// only where the column exists, under the same condition as when it is written.
QStringList header_card_fields(bool orderDelivery) {
    QStringList f = {"fac_clt", "fac_nom", "fac_nom_edt", "fac_rep", "fac_refc", "fac_datc", "fac_datf",
                     "fac_ech", "fac_pat", "fac_btr", "fac_chr",     "fac_trs", "fac_l1",   "fac_l2",
                     "fac_l3",  "fac_l4",  "fac_l5",  "fac_exp", "fac_rglt", "fac_fco"};
    if (orderDelivery) f << QStringLiteral("fac_datl");
    return f;
}
// The gender goes with the name because French messages have to agree with the noun of the kind.
data::CardName header_card_name(const QString& kind, const QString& number) {
    const DocumentNoun noun = document_noun(kind);
    return {noun.named(number), noun.feminine ? data::CardName::Gender::Feminine : data::CardName::Gender::Masculine,
            false};
}
// The order matters: the values passed with these keys are matched by position, as number, year
// and then "ENT".
const QStringList kHeaderKeys = {QStringLiteral("fac_no"), QStringLiteral("fac_aa"), QStringLiteral("fac_lg")};
}  // namespace

data::LoadedCard document_header_card(const db::Recordset& row, const QString& kind) {
    // Builds the card from a row already read, so the recordset must stand on the header row.
    data::LoadedCard card(header_card_name(kind, row.text("fac_no")));
    return card.add(row, row.tableName(), kHeaderKeys,
                    header_card_fields(kind == QLatin1String("CDE") && row.hasField(QStringLiteral("fac_datl"))));
}

data::LoadedCard document_header_card(const db::Database& kindDb, const QString& kind, const QString& headerTable,
                                      const QString& number, const QString& year) {
    // No row has been read yet at this point, so the column is looked up in the table's definition
    // instead.
    const bool datl = kind == QLatin1String("CDE") && kindDb.tableDef(headerTable).hasField(QStringLiteral("fac_datl"));
    data::LoadedCard card(header_card_name(kind, number));
    return card.read(kindDb, headerTable, kHeaderKeys, {number, year, QStringLiteral("ENT")}, header_card_fields(datl));
}

}  // namespace kv::documents
