// The selection of the confirmations to invoice and the run that writes their invoices.
#include "confirmations/facpose_rules.h"

#include "confirmations/pose_store.h"
#include "data/entries_in_progress.h"
#include "data/numbering.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFileInfo>

namespace kv::confirmations {

namespace {


// One placed line of a confirmation, read before anything is written.
struct FacposeLine {
    // These four come from the confirmation line; the units and the fields after them are found
    // later in the product database. The line can be invoiced only when units holds exactly qte
    // entries.
    QString lg, ref, lot, fou;
    double qte = 0;
    std::vector<qint64> units;  // rowids, by registration number
    QString numSte, datSte, datPer, unitSupplier;
};

// A picture of one confirmation, taken before its transaction opens. Other desks may still change
// the rows meanwhile, which is why the updates in generate_invoices test the states again.
struct FacposeConfirmation {
    PoseKey key;
    QString clt, dos, intervention, pat, chr, lvn, lv5;
    std::vector<FacposeLine> lines;
};

QString facpose_join(const QString& dataFolder, const QString& file) { return QDir(dataFolder).filePath(file); }

// A line of text only: reference TX, VAT code 0 and zero amounts, so that it adds nothing to a
// total. Its number is padded as in price_pose_line, because both kinds of line share one sequence
// in the invoice.
FacRow facpose_text_line(const QString& year, const QString& no, int lg, const QString& li1, const QString& li2,
                         const QString& id1, const QString& clt, const QString& memo) {
    FacRow r;
    r.set(QStringLiteral("fac_aa"), year);
    r.set(QStringLiteral("fac_no"), no);
    r.set(QStringLiteral("fac_lg"), QStringLiteral("%1").arg(lg, 3, 10, QLatin1Char('0')));
    r.set(QStringLiteral("fac_imm"), QString());
    r.set(QStringLiteral("fac_ref"), QStringLiteral("TX"));
    r.set(QStringLiteral("fac_li1"), li1);
    r.set(QStringLiteral("fac_li2"), li2);
    r.set(QStringLiteral("fac_id1"), id1);
    for (const char* f : {"fac_id2", "fac_pvt", "fac_typ", "fac_ste", "fac_dst", "fac_dpr"})
        r.set(QString::fromLatin1(f), QString());
    for (const char* f : {"fac_qte", "fac_pa", "fac_px", "fac_remx", "fac_pv", "fac_ht"}) r.set(QString::fromLatin1(f), 0.0);
    r.set(QStringLiteral("fac_tva"), QStringLiteral("0"));
    r.set(QStringLiteral("fac_clt"), clt);
    for (const char* f : {"fac_nho", "fac_tip", "fac_dep", "fac_tar"}) r.set(QString::fromLatin1(f), QString());
    r.set(QStringLiteral("fac_ttc"), 0.0);
    r.set(QStringLiteral("fac_nbl"), QStringLiteral("000000"));
    for (const char* f : {"fac_cpt", "fac_fimm", "fac_fref", "fac_lot"}) r.set(QString::fromLatin1(f), QString());
    r.set(QStringLiteral("fac_memo"), memo);
    return r;
}

// The column list and the question marks are built from the same row, so they match its values one
// for one. The table and column names go into the SQL as text and must be constants of the code;
// the values are bound.
void facpose_insert(const db::Database& d, const QString& table, const FacRow& row) {
    QStringList marks;
    for (int i = 0; i < row.names.size(); ++i) marks << QStringLiteral("?");
    d.execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, row.names.join(QLatin1String(", ")),
                                                                    marks.join(QLatin1String(", "))),
              row.values);
}

// Reads the header and the lines first, then the units of each line. It does not judge what it
// finds: a missing header gives an empty clt and missing units a short list, and generate_invoices
// refuses the confirmation from that.
FacposeConfirmation facpose_read(const db::Database& conf, const db::Database& products, const PoseKey& key) {
    FacposeConfirmation c;
    c.key = key;
    // The header row of the kind "ENT", or the first row of the key when none has that kind.
    const FacposeRow h = facpose_first_row(
        conf,
        QStringLiteral("select fac_clt, fac_dos, fac_int, fac_pat, fac_chr, fac_lvn, fac_lv5 from strcdee "
                       "where fac_aa = ? and fac_no = ? order by case when fac_lg = 'ENT' then 0 else 1 end, rowid "
                       "limit 1"),
        {key.aa, key.no});
    c.clt = h.text(QStringLiteral("fac_clt"));
    c.dos = h.text(QStringLiteral("fac_dos"));
    c.intervention = h.text(QStringLiteral("fac_int"));
    c.pat = h.text(QStringLiteral("fac_pat"));
    c.chr = h.text(QStringLiteral("fac_chr"));
    c.lvn = h.text(QStringLiteral("fac_lvn"));
    c.lv5 = h.text(QStringLiteral("fac_lv5"));
    conf.forEachRow(
        QStringLiteral("select fac_lg, fac_ref, fac_lot, fac_fou, fac_qte from strcdel where fac_aa = ? and "
                       "fac_no = ? and fac_lg <> '000' and fac_ref <> 'TX' order by fac_lg, rowid"),
        {key.aa, key.no}, [&](const QStringList& columns, const QVariantList& values) {
            // Marked as found, so that the raw row is read with the same treatment of NULL as the
            // single rows.
            const FacposeRow l{true, columns, values};
            FacposeLine line;
            line.lg = l.text(QStringLiteral("fac_lg"));
            line.ref = l.text(QStringLiteral("fac_ref"));
            line.lot = l.text(QStringLiteral("fac_lot"));
            line.fou = l.text(QStringLiteral("fac_fou"));
            line.qte = l.number(QStringLiteral("fac_qte"));
            c.lines.push_back(line);
        });
    for (FacposeLine& line : c.lines) {
        // Exactly the units the line placed (its mark), never more than its quantity.
        const int wanted = line.qte > 0 ? static_cast<int>(line.qte) : 0;
        // The first three parameters must follow the order of the question marks inside
        // placed_units_condition(), and the last one fills the limit. A change to that condition
        // has to be followed here.
        products.forEachRow(
            QStringLiteral("select rowid, num_ste, dat_ste, dat_per, fou_cde from strproduit where ") +
                placed_units_condition() + QStringLiteral(" order by imm_art, rowid limit ?"),
            {key.no, line.lg, placement_mark(key.aa, key.no), wanted},
            [&](const QStringList& columns, const QVariantList& values) {
                const FacposeRow u{true, columns, values};
                // The invoice line has room for the details of one unit only, so those of the
                // first in imm_art order are kept.
                if (line.units.empty()) {
                    line.numSte = u.text(QStringLiteral("num_ste"));
                    line.datSte = u.text(QStringLiteral("dat_ste"));
                    line.datPer = u.text(QStringLiteral("dat_per"));
                    line.unitSupplier = u.text(QStringLiteral("fou_cde"));
                }
                // rowid is the first column selected, hence position 0; adding a column before it
                // would break the unit updates.
                line.units.push_back(values.at(0).toLongLong());
            });
    }
    return c;
}

// The counter of the kind "FAC" and the year exists in its file: checked before anything is
// asked of the operator's selection, as the refusal comes first.
bool facpose_counter_exists(const QString& dataFolder, const QString& zone, const QString& year) {
    const QString path = facpose_join(dataFolder, data::numbering_file(QStringLiteral("FAC"), zone));
    if (!QFileInfo::exists(path)) return true;  // the numbering function says what is missing
    db::Database counter = db::Database::open(path, db::OpenMode::ReadOnly);
    // A count of 0 means that the file is there but has no row for this year, and the run then
    // stops before any invoice database is opened.
    return counter.scalar(QStringLiteral("select count(*) from strnumero where doc_typ = 'FAC' and doc_aa = ?"), {year})
               .toInt() > 0;
}

// Used twice: said at once when the year has no counter, and handed to the numbering request, so
// that a failure there speaks with the same words.
QString facpose_missing_counter(const QString& year) {
    return QStringLiteral("la numérotation de des factures pour l'année '") + year +
           QStringLiteral("' n'est pas paramétrée");
}

}  // namespace

QString facpose_nothing_to_invoice() { return QStringLiteral("Aucune confirmation à facturer "); }

// Each condition adds its question marks and its parameters together, which keeps the two in the
// same order. A date of 05/03/2024 with client 000000 gives one extra condition and one parameter.
// The final sort decides the order in which the confirmations receive their invoice numbers.
QString selection_query(const FacposeSelection& s, QVariantList& params) {
    QString sql = QStringLiteral("select * from strcdee where fac_cpt = 'N'");
    params.clear();
    if (!s.date.isEmpty() && s.date != QLatin1String("__/__/____")) {
        sql += QStringLiteral(" and fac_dat = ?");
        params << s.date;
    }
    if (!s.client.isEmpty() && s.client != QLatin1String("000000")) {
        sql += QStringLiteral(" and fac_clt = ?");
        params << s.client;
    }
    if (!s.pickedNo.isEmpty()) {
        // The year goes with the number, because the same number can exist in two years.
        sql += QStringLiteral(" and fac_aa = ? and fac_no = ?");
        params << s.pickedYear << s.pickedNo;
    }
    return sql + QStringLiteral(" order by fac_no, fac_aa, rowid");
}

// Several rows of strcdee may share one key, and only the first place of each key is kept. A key
// taken twice would be met again after its own invoice, found marked T and announced as invoiced
// by another desk.
std::vector<PoseKey> select_confirmations(const db::Database& confirmations, const FacposeSelection& s) {
    QVariantList params;
    const QString sql = selection_query(s, params);
    std::vector<PoseKey> keys;
    for (db::Recordset rs = confirmations.openRecordset(sql, params); !rs.eof(); rs.moveNext()) {
        const PoseKey k{rs.text(QStringLiteral("fac_aa")), rs.text(QStringLiteral("fac_no"))};
        bool seen = false;
        for (const PoseKey& o : keys) seen = seen || (o.aa == k.aa && o.no == k.no);
        if (!seen) keys.push_back(k);
    }
    return keys;
}

// With nothing invoiced both numbers are still "0", so a caller should look at abandoned before
// showing this text.
QString facpose_final_message(const InvoicingResult& r) {
    return QStringLiteral("Veuillez lancer l'édition des factures de la N° ") + r.first + QStringLiteral(" à ") + r.last;
}

// Opens what is needed once, sets aside the confirmations that other desks hold, then handles the
// keys one by one. In the loop, the checks that can skip a confirmation come before its
// transaction, so a skip uses no invoice number. A failure inside the transaction is thrown and
// ends the run.
void generate_invoices(const InvoicingRun& run, const std::function<void(const QString&)>& say,
                       InvoicingResult& result) {
    // result belongs to the caller and is filled as the run goes, so it can be read even after an
    // exception. The text "0" stands for no invoice and is tested again when the first number is
    // recorded.
    result = InvoicingResult{};
    result.first = result.last = QStringLiteral("0");
    const QString year = run.invoiceDate.right(4);
    if (!facpose_counter_exists(run.dataFolder, run.numberingZone, year)) {
        say(facpose_missing_counter(year));
        say(QStringLiteral("Opération abandonnée"));
        result.abandoned = true;
        return;
    }

    const db::Database mondrel = db::Database::open(facpose_join(run.dataFolder, QStringLiteral("mondrel.mdb")));
    db::Database grille;
    const QString grillePath = facpose_join(run.dataFolder, QStringLiteral("grille.mdb"));
    if (QFileInfo::exists(grillePath)) grille = db::Database::open(grillePath, db::OpenMode::ReadOnly);
    const db::Database conf = db::Database::open(run.confirmationsPath);
    // When the products are in mondrel.mdb itself, the database already open is used instead of
    // opening the same file again. Case is ignored in the comparison, as in Windows file names.
    const db::Database products = run.productsPath.compare(mondrel.path(), Qt::CaseInsensitive) == 0
                                      ? mondrel
                                      : db::Database::open(run.productsPath);
    const db::Database vente = db::Database::open(facpose_join(run.dataFolder, QStringLiteral("vente.mdb")));

    const std::vector<PoseKey> keys = select_confirmations(conf, run.selection);
    if (keys.empty()) {
        say(facpose_nothing_to_invoice());
        result.abandoned = true;
        return;
    }
    // The files every invoice writes into are attached once for the run; each invoice is still
    // one transaction over all of them.
    db::Attached confAttached(vente, run.confirmationsPath, QStringLiteral("kv_fp_conf"));
    // The names kv_fp_conf and kv_fp_prod are written out in the two update statements of the loop
    // and must change together with them. The writes go through the vente connection, which is
    // what puts the files in one transaction; writing through conf or products would fall outside
    // it.
    db::Attached prodAttached(vente, run.productsPath, QStringLiteral("kv_fp_prod"));
    data::NumberRequest request;
    request.dataFolder = run.dataFolder;
    request.kind = QStringLiteral("FAC");
    request.year = year;
    request.zone = run.numberingZone;
    request.missingCounterText = facpose_missing_counter(year);
    // The request must be complete before this line. The counter is attached to the vente
    // connection too, so that a number taken is undone along with its invoice.
    const data::AttachedCounter counter(vente, request);
    db::Database fouach;
    const QString fouachPath = facpose_join(run.dataFolder, QStringLiteral("fouach.mdb"));
    if (QFileInfo::exists(fouachPath)) fouach = db::Database::open(fouachPath, db::OpenMode::ReadOnly);

    // The text article that opens every invoice, when the company has it.
    QString janLi1, janMemo;
    bool jan = false;
    {
        // The braces around this block end the recordset before the first transaction starts.
        db::Recordset a = mondrel.openRecordset(
            QStringLiteral("select art_li1, art_memo from strarticle where art_ref = 'JAN2017' order by rowid limit 1"));
        if (!a.eof()) {
            jan = true;
            janLi1 = a.text(QStringLiteral("art_li1"));
            janMemo = a.text(QStringLiteral("art_memo"));
        }
    }

    // files holds pointers to the databases opened above, so these must stay alive until the loop
    // is done. A null grille means that its file does not exist.
    PricingFiles files{&mondrel, grille.isOpen() ? &grille : nullptr, run.dataFolder};
    if (fouach.isOpen()) files.fouach = &fouach;
    const auto step = [&](const char* name, const QString& no) {
        if (run.checkpoint) run.checkpoint(QString::fromLatin1(name), no);
    };

    // The confirmations other live desks are typing, read once for the run: each is left out
    // and named, and its desk's next line is refused once another run invoiced it.
    std::vector<data::EntryInProgress> held =
        run.programFolder.isEmpty() ? std::vector<data::EntryInProgress>{} : data::entries_held_elsewhere(run.programFolder);
    const QString fileZone = confirmations_file_zone(run.confirmationsPath);
    // The question is put only when a held entry names a confirmation of this run. After a yes the
    // list is read again, since records may have gone; after a no the old list stands and the loop
    // skips those confirmations.
    if (!held.empty() && run.offerToEnd) {
        std::vector<data::EntryKey> documents;
        for (const PoseKey& key : keys) documents.push_back({data::entry_kinds::placement, key.no, fileZone});
        const std::vector<data::EntryInProgress> refusing = data::records_naming(held, documents);
        if (!refusing.empty() && run.offerToEnd(refusing)) held = data::entries_held_elsewhere(run.programFolder);
    }

    ui::Progress progress(QStringLiteral("Facturation des confirmations"), static_cast<int>(keys.size()));
    const QString invoicedElsewhere = QStringLiteral(" a été facturée par un autre poste.");
    const QString deletedElsewhere = QStringLiteral(" a été supprimée par un autre poste : elle n'est pas facturée.");
    for (const PoseKey& key : keys) {
        const ui::Progress::Step counted(progress);
        // A confirmation skipped here or by the checks below is not written to, so one that still
        // has its mark N can be selected by a later run.
        if (const auto desk = data::entry_held_elsewhere(held, {data::entry_kinds::placement, key.no, fileZone})) {
            say(data::entry_held_text(*desk) + QStringLiteral(" : elle n'est pas facturée."));
            continue;
        }
        // Invoiced or deleted by another desk since the selection: said once, and its units
        // (now sold, or back in stock) are not looked for line by line. One read tells both:
        // 0 gone, 2 invoiced.
        const int state = conf.scalar(QStringLiteral("select case when count(*) = 0 then 0 when max(fac_cpt = 'T') then 2 "
                                                     "else 1 end from strcdee where fac_aa = ? and fac_no = ?"),
                                      {key.aa, key.no})
                              .toInt();
        if (state != 1) {
            say(QStringLiteral("La confirmation n° ") + key.no + (state == 2 ? invoicedElsewhere : deletedElsewhere));
            continue;
        }
        const FacposeConfirmation c = facpose_read(conf, products, key);
        const std::optional<InvoiceClient> client = read_invoice_client(mondrel, c.clt);
        if (!client) {
            say(QStringLiteral("Ce code n'existe pas : le client ") + c.clt + QStringLiteral(" de la confirmation n° ") +
                key.no + QStringLiteral(" est introuvable, cette confirmation n'est pas facturée."));
            continue;
        }
        bool complete = true;
        // The loop goes on after a bad line, so that the operator hears of each one in the same
        // run. Three units found for a quantity of 4 refuse the line, and one refused line refuses
        // the confirmation: nothing is invoiced in part.
        for (const FacposeLine& l : c.lines) {
            if (!l.units.empty() && static_cast<double>(l.units.size()) == l.qte) continue;
            say(QStringLiteral("la ligne N° ") + l.lg + QStringLiteral(" - confirmation n° ") + key.no +
                QStringLiteral(" pas transférée : ses produits placés sont introuvables, la confirmation n'est pas "
                               "facturée."));
            complete = false;
        }
        if (!complete) continue;

        // The number is taken inside the invoice's transaction (the counter attached once for
        // the run): an invoice refused, failed or interrupted gives its number back, and the
        // sequence has no gap. What is to be said is said once the invoice is committed, never
        // while its files are held.
        QStringList notes;
        const QString written = db::in_transaction(vente, [&] {
            QString no = counter.take();
            // A number already present in strface is passed over and noted for the operator. If
            // the counter gives 000120 and that invoice exists, the next number is taken and
            // tested in the same way.
            while (vente.scalar(QStringLiteral("select count(*) from strface where fac_no = ?"), {no}).toInt() > 0) {
                notes << QStringLiteral("Veuillez vérifier le contenu de la FN° ") + no;
                no = counter.take();
            }

            FacRow header;
            header.set(QStringLiteral("fac_aa"), year);
            header.set(QStringLiteral("fac_no"), no);
            header.set(QStringLiteral("fac_lg"), QStringLiteral("ENT"));
            header.set(QStringLiteral("fac_clt"), client->code);
            header.set(QStringLiteral("fac_nom"), client->nom);
            // For these three client codes the first address line is used as the name in
            // fac_nom_edt, and fac_l1 becomes a single space so that the text is not stored twice.
            // fac_nom keeps the client's name in both cases.
            const bool lineAsName =
                run.companyName != QLatin1String("TAMBRIX") &&
                (client->code == QLatin1String("005101") || client->code == QLatin1String("005102") ||
                 client->code == QLatin1String("005104"));
            header.set(QStringLiteral("fac_nom_edt"), lineAsName ? client->l1 : client->nom);
            header.set(QStringLiteral("fac_l1"), lineAsName ? QStringLiteral(" ") : client->l1);
            header.set(QStringLiteral("fac_l2"), client->l2);
            header.set(QStringLiteral("fac_l3"), client->l3);
            header.set(QStringLiteral("fac_l4"), client->l4);
            header.set(QStringLiteral("fac_l5"), client->l5);
            header.set(QStringLiteral("fac_refc"), c.dos);
            header.set(QStringLiteral("fac_datc"), c.intervention);
            header.set(QStringLiteral("fac_datf"), run.invoiceDate);
            header.set(QStringLiteral("fac_pat"), c.pat);
            header.set(QStringLiteral("fac_rep"), client->rep);
            header.set(QStringLiteral("fac_btr"), QString());
            header.set(QStringLiteral("fac_trs"), QString());
            header.set(QStringLiteral("fac_exp"), client->exp);
            header.set(QStringLiteral("fac_mon"), QStringLiteral("EUR"));
            header.set(QStringLiteral("fac_chr"), c.chr);
            header.set(QStringLiteral("fac_eur"), 655957);
            // Turns the date round so that text order is date order: 05/03/2024 becomes 20240305.
            // The sold units take the same value in tri_vte.
            header.set(QStringLiteral("tri_datf"),
                       run.invoiceDate.mid(6, 4) + run.invoiceDate.mid(3, 2) + run.invoiceDate.left(2));
            header.set(QStringLiteral("fac_cpt"), QStringLiteral("N"));
            header.set(QStringLiteral("fac_blv"), QStringLiteral("000000"));
            header.set(QStringLiteral("fac_exo"), 0);
            header.set(QStringLiteral("fac_port"), 0);
            header.set(QStringLiteral("fac_rglt"), client->rglt);
            // The callback runs while the transaction is open, so it has to be quick, and the date
            // it shows may belong to an invoice that is then undone.
            const QString due = pose_due_text(mondrel, client->rglt, run.invoiceDate);
            if (run.dueDate) run.dueDate(due);
            header.set(QStringLiteral("fac_ech"), due);
            for (const char* f : {"fac_rem", "fac_esc", "fac_acpt"}) header.set(QString::fromLatin1(f), 0);
            header.set(QStringLiteral("fac_fco"), QStringLiteral("N"));
            for (const char* f : {"fac_ht", "fac_tv1", "fac_tv2", "fac_tv3", "fac_ffa", "fac_tvp", "fac_mes"})
                header.set(QString::fromLatin1(f), 0);
            header.set(QStringLiteral("fac_clm"), QString());

            std::vector<FacRow> lines;
            FacRow placeholder;
            placeholder.set(QStringLiteral("fac_aa"), year);
            placeholder.set(QStringLiteral("fac_no"), no);
            placeholder.set(QStringLiteral("fac_lg"), QStringLiteral("000"));
            lines.push_back(placeholder);
            int lg = 0;
            // When the JAN2017 article exists it takes 001, the placement text 002, and the
            // products start at 003; otherwise the text is 001 and the products start at 002. lg
            // must stay the one source of these numbers, or two lines would share one.
            if (jan) lines.push_back(facpose_text_line(year, no, ++lg, janLi1, QString(), QString(), c.clt, janMemo));
            lines.push_back(facpose_text_line(year, no, ++lg, QStringLiteral("Pose à : ") + c.lvn, c.lv5, key.no, c.clt,
                                              QString()));
            // Ties a unit's rowid to the invoice line that sells it. The units are updated only
            // after all the lines are priced, so the link has to be kept until then.
            struct UnitMark {
                qint64 rowid;
                QString lg;
            };
            std::vector<UnitMark> marks;
            for (const FacposeLine& l : c.lines) {
                PoseLineInput in;
                in.invoiceDate = run.invoiceDate;
                in.invoiceNo = no;
                in.lineNo = ++lg;
                in.ref = l.ref;
                in.lot = l.lot;
                in.fou = l.fou;
                in.qte = l.qte;
                in.numSte = l.numSte;
                in.datSte = l.datSte;
                in.datPer = l.datPer;
                in.unitSupplier = l.unitSupplier;
                in.client = *client;
                in.vintage = run.vintage;
                in.companyCode = run.companyCode;
                in.companyName = run.companyName;
                in.silenceWarnings = run.silenceWarnings;
                QStringList warnings;
                lines.push_back(price_pose_line(files, in, warnings));
                notes << warnings;
                // The line number is read back from the priced row, so that fou_sam in the unit
                // holds exactly the text written in fac_lg.
                for (qint64 u : l.units) marks.push_back({u, lines.back().get(QStringLiteral("fac_lg")).toString()});
            }

            // The invoice, its confirmation's mark and its units.
            step("header", no);
            facpose_insert(vente, QStringLiteral("strface"), header);
            // The test on 'N' inside the transaction decides between two desks: the second one
            // changes no row, and the exception takes back its header and its number. Found here,
            // the case ends the run, whereas the state check above only skips the confirmation.
            const int marked = vente.execute(
                QStringLiteral("update kv_fp_conf.strcdee set fac_cpt = 'T', numero_fac = ? where fac_aa = ? and "
                               "fac_no = ? and fac_cpt = 'N'"),
                {no, key.aa, key.no});
            if (marked == 0)
                throw db::DbError(db::err::Generic, QStringLiteral("La confirmation n° ") + key.no + invoicedElsewhere);
            step("lines", no);
            for (const FacRow& l : lines) facpose_insert(vente, QStringLiteral("strfacl"), l);
            step("units", no);
            for (const UnitMark& m : marks) {
                // A unit goes from L to O only if it is still L. Its rowid was read before the
                // transaction, so another desk may have changed it since; with 0 rows the whole
                // invoice is undone, including the units already updated. nom_dep and ref_vte take
                // the first 10 characters, reg_clt and reg_pat the full text.
                const int n = vente.execute(
                    QStringLiteral(
                        "update kv_fp_prod.strproduit set tes_vte = 'O', num_vte = ?, dat_vte = ?, "
                        "tri_vte = ?, fou_sam = ?, clt_dep = ?, nom_dep = ?, clt_vte = ?, reg_clt = ?, "
                        "ref_vte = ?, reg_pat = ?, reg_dat = ? where rowid = ? and tes_vte = 'L'"),
                    {no, run.invoiceDate, header.get(QStringLiteral("tri_datf")), m.lg, client->code,
                     client->nom.left(10), client->code, client->nom, c.pat.left(10), c.pat, c.intervention, m.rowid});
                if (n == 0)
                    throw db::DbError(db::err::Generic, QStringLiteral("Un produit placé de la confirmation n° ") +
                                                            key.no +
                                                            QStringLiteral(" a changé d'état pendant la facturation."));
            }
            // Still inside the transaction: an exception thrown at this step undoes the invoice
            // although all its rows are written.
            step("commit", no);
            return no;
        });
        for (const QString& n : notes) say(n);
        // Counted only after the commit, so that an exception on a later invoice leaves result
        // with those that really stand. After invoices 000121 to 000123, first has stayed at
        // 000121 while last has moved to 000123.
        ++result.invoiced;
        if (result.first == QLatin1String("0")) result.first = written;
        result.last = written;
    }
    // Each selected confirmation was skipped. The caller sees this as it sees an empty selection,
    // with first and last still at "0".
    if (result.invoiced == 0) result.abandoned = true;
}

}  // namespace kv::confirmations
