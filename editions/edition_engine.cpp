// The print run of the edition engine: the load, the checks of a print request, the printer
// dialog, the walk over the range with the copy series, and one copy of a document.
#include "editions/edition_engine.h"

#include "data/entries_in_progress.h"
#include "data/settings.h"
#include "editions/delivery_address.h"
#include "platform/print/picture_files.h"
#include "platform/print/printer.h"
#include "platform/ui/messages.h"
#include "shell/QV_imprime.h"
#include "shell/desk_entry.h"
#include "shell/QV_variable.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace kv::editions {

bool EditionRow::isNull(const QString& f) const {
    const auto it = values.constFind(f);
    return it == values.constEnd() || it->isNull();
}

QString EditionRow::text(const QString& f) const { return isNull(f) ? QString() : values.value(f).toString(); }

double EditionRow::num(const QString& f) const { return isNull(f) ? 0.0 : values.value(f).toDouble(); }

EditionContext context_from_globals(const EditionProfile& profile) {
    const GlobalContext& g = gv();
    EditionContext c;
    c.kind = profile.kindFromTypDoc2 ? g.typ_doc2 : g.typ_doc;
    c.mode = g.mode_edt;
    c.numDeb = g.num_deb;
    c.numFin = g.num_fin;
    c.numOrig = g.num_orig;
    c.codSte = g.cod_ste;
    c.nomSte = g.nom_ste;
    c.piedSte = g.pied_ste;
    c.cdcSte = g.cdc_ste;
    c.cnsSte = g.cns_ste;
    c.userAbr = g.user_abr;
    c.cheminApp = g.chemin_app;
    c.cheminData = g.chemin_data;
    c.aigSuivi = g.aig_suivi;
    c.codInst = g.cod_inst;
    c.codDossier = g.cod_dossier;
    c.cheminSte2 = g.chemin_ste2;
    if (!g.chemin_app.isEmpty())
        c.webAddress = data::setting(g.chemin_app, QLatin1String(kWebAddressSetting)).toString();
    return c;
}

QString edition_file(const QString& kind) {
    static const QHash<QString, QString> files{
        {QStringLiteral("FAC"), QStringLiteral("vente.mdb")},   {QStringLiteral("FAH"), QStringLiteral("historic.mdb")},
        {QStringLiteral("LIV"), QStringLiteral("bonliv.mdb")},  {QStringLiteral("LIH"), QStringLiteral("histoliv.mdb")},
        {QStringLiteral("DEV"), QStringLiteral("devis.mdb")},   {QStringLiteral("BTR"), QStringLiteral("bontrs.mdb")},
        {QStringLiteral("BTH"), QStringLiteral("histobtr.mdb")}, {QStringLiteral("CDE"), QStringLiteral("commande.mdb")}};
    return files.value(kind);
}

QImage find_letterhead(const QString& folder, const QString& prefix, const QString& code, bool jpg) {
    if (code.isEmpty()) return {};
    return print::find_program_picture(folder, prefix + code, jpg);
}

EditionEngine::EditionEngine(const EditionProfile& profile, EditionContext context)
    : tailored_(profile), profile_(tailored_), ctx_(std::move(context)) {
    if (tailored_.tailor) tailored_.tailor(tailored_, ctx_);
}

void EditionEngine::open() {
    const QString file = profile_.fileOf ? profile_.fileOf(ctx_.kind, ctx_) : edition_file(ctx_.kind);
    if (file.isEmpty())
        throw db::DbError(db::err::ItemNotFound,
                          QStringLiteral("Les documents de type « %1 » ne sont pas imprimés par cette édition.")
                              .arg(ctx_.kind));
    if (profile_.tablesOf) std::tie(headerTable_, lineTable_) = profile_.tablesOf(ctx_.kind);
    Db1 = db::Database::open(QDir(ctx_.cheminData).filePath(file));
    Db2 = db::Database::open(QDir(ctx_.cheminData).filePath(QStringLiteral("mondrel.mdb")));
    if (profile_.salesFileAtLoad)
        db::Database::open(QDir(ctx_.cheminData).filePath(ctx_.aigSuivi == QLatin1String("O") ? QStringLiteral("doranel.mdb")
                                                                                             : QStringLiteral("vente.mdb")));
    // The delivery addresses kept apart for one site, read from the second company's folder
    // when it is set, else from the company data folder; a missing file stops the load.
    if (profile_.deliveryAddresses && delivery_address_applies(ctx_.codSte, ctx_.codDossier, ctx_.kind))
        Db3 = db::Database::open(delivery_address_file(ctx_.cheminSte2, ctx_.cheminData), db::OpenMode::ReadOnly);
    const QString code = profile_.pictureCode.isEmpty() ? ctx_.codSte : profile_.pictureCode;
    loadLetterheads(code);
    trailing_.clear();
    for (const auto& [prefix, kinds] : profile_.trailingPictures) {
        const QImage img = find_letterhead(ctx_.cheminApp, prefix, code, profile_.jpgLetterheads);
        if (!img.isNull() && kinds.contains(ctx_.kind)) trailing_.emplace_back(img, kinds);
    }
}

void EditionEngine::loadLetterheads(const QString& code) {
    xent_ = QStringLiteral("N");
    xpied_ = QStringLiteral("N");
    imgent_ = profile_.letterheadName.isEmpty()
                  ? find_letterhead(ctx_.cheminApp, QStringLiteral("ent_"), code, profile_.jpgLetterheads)
                  : find_letterhead(ctx_.cheminApp, QString(), profile_.letterheadName, profile_.jpgLetterheads);
    imgpied_ = profile_.footerName.isEmpty()
                   ? find_letterhead(ctx_.cheminApp, QStringLiteral("pied_"), code, profile_.jpgLetterheads)
                   : find_letterhead(ctx_.cheminApp, QString(), profile_.footerName, profile_.jpgLetterheads);
    if (!imgent_.isNull()) xent_ = QStringLiteral("O");
    if (!imgpied_.isNull()) xpied_ = QStringLiteral("O");
}

print::Printer& EditionEngine::p() const { return printer_ ? *printer_ : print::current_printer(); }

int EditionEngine::lance_edition(QWidget* owner, const EditionChoices& choices) {
    // A request that cannot print anything says so before any dialog or page.
    if (choices.nbBl + choices.nbFp + choices.nbFa <= 0) {
        ui::inform(QStringLiteral("Aucun exemplaire n'est demandé : aucun document n'est imprimé."));
        return 0;
    }
    if (ctx_.numDeb.isEmpty() || ctx_.numFin.isEmpty()) {
        ui::inform(QStringLiteral("Le numéro du premier et du dernier document doivent être donnés : "
                                  "aucun document n'est imprimé."));
        return 0;
    }
    if (ctx_.numFin < ctx_.numDeb) {
        ui::inform(QStringLiteral("N° FIN > N° DEBUT ??? "));
        return 0;
    }
    const Company company{ctx_.codSte, ctx_.nomSte};
    try {
        const QVariant first =
            Db1.scalar(QStringLiteral("select count(*) from %1 where fac_no = ?").arg(headerTable_), {ctx_.numDeb});
        if (first.toInt() == 0) {
            ui::inform(QStringLiteral("Le document N° %1 n'existe pas : aucun document n'est imprimé.").arg(ctx_.numDeb));
            return 0;
        }
        if (profile_.printerDialog && profile_.printerDialog(company)) {
            gv().imp_ok = QStringLiteral("N");
            choix_imprimante(owner, 0);
            if (current_error().number == print::err::Cancel) {
                // Cancelled: nothing printed, nothing said.
                print::Printer& out = print::current_printer();
                out.endDoc();
                out.setOrientation(1);
                return 0;
            }
            if (profile_.editionEnCours) ui::inform(QStringLiteral("Edition en cours"));
            if (gv().imp_ok != QLatin1String("O")) return 0;
        } else {
            gv().imp_ok = QStringLiteral("O");
        }
        edition_plage(choices);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    // The pages made so far go to the printer, also after an error.
    try {
        print::Printer& out = print::current_printer();
        out.endDoc();
        out.setOrientation(1);
        // The two-sided printing of this run does not stay for the printing that follows.
        if (duplexBefore_) out.setDuplex(*duplexBefore_);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    duplexBefore_.reset();
    printer_ = nullptr;
    ui::default_pointer();
    return copies_;
}

bool EditionEngine::startRun(const EditionChoices& choices) {
    printer_ = &print::current_printer();
    lookups_.clear();  // the lists as they are now, not as an earlier run read them
    choices_ = choices;
    option1_ = choices.option1;
    option3_ = choices.option3;
    recap_ = profile_.recapMode && profile_.recapMode(option3_);
    p().setOrientation(1);
    if (profile_.duplexWithTrailingPictures && !trailing_.empty() && p().capabilities().duplex) {
        // Back pages go on the reverse of the sheets. A printer without two-sided printing
        // prints them on sheets of their own.
        duplexBefore_ = p().duplex();
        p().setDuplex(2);
    }
    const bool twoSided = p().capabilities().duplex && p().duplex() != 1;
    const Company company{ctx_.codSte, ctx_.nomSte};
    if ((profile_.headingQuestionZK && ctx_.codSte == QLatin1String("ZK")) || profile_.headingQuestionEvery) {
        const bool with = ui::ask_yes_no(QStringLiteral("Edition avec Entete ? "));
        xent_ = with ? QStringLiteral("O") : QStringLiteral("N");
        xpied_ = xent_;
    }
    cod1_.clear();
    if (profile_.letterheadOverride && profile_.letterheadOverride(company, option1_)) {
        cod1_ = letterhead_code(option1_);
        loadLetterheads(cod1_);
    }
    ui::busy_pointer();
    return twoSided;
}

std::vector<EditionRow> EditionEngine::readRows(const QString& sql, const QVariantList& params) const {
    std::vector<EditionRow> rows;
    Db1.forEachRow(sql, params, [&rows](const QStringList& columns, const QVariantList& values) {
        EditionRow row;
        row.values.reserve(columns.size());
        for (qsizetype i = 0; i < columns.size(); ++i) row.values.insert(columns[i], values[i]);
        row.rowid = row.values.value(QStringLiteral("kv_rowid")).toLongLong();
        rows.push_back(std::move(row));
    });
    return rows;
}

int EditionEngine::edition_plage(const EditionChoices& choices) {
    const bool twoSided = startRun(choices);

    // The header rows of the range, each document's main row first and its sub-header rows in
    // the order of the take-overs.
    std::vector<std::vector<EditionRow>> documents;
    for (EditionRow& row : readRows(QStringLiteral("select rowid as kv_rowid, * from %1 where fac_no >= ? and fac_no <= ? "
                                                   "order by fac_no, case when fac_lg = 'ENT' then 0 else 1 end, fac_lg, rowid")
                                        .arg(headerTable_),
                                    {ctx_.numDeb, ctx_.numFin})) {
        const QString no = row.text(QStringLiteral("fac_no"));
        if (documents.empty() || documents.back().front().text(QStringLiteral("fac_no")) != no)
            documents.emplace_back();
        documents.back().push_back(std::move(row));
    }
    if (documents.empty() || documents.front().front().text(QStringLiteral("fac_no")) != ctx_.numDeb) return 0;
    printDocuments(documents, choices, twoSided);
    return copies_;
}

int EditionEngine::edition_liste(const QStringList& numbers, const EditionChoices& choices, QStringList* missing) {
    const bool twoSided = startRun(choices);
    std::vector<std::vector<EditionRow>> documents;
    for (const QString& no : numbers) {
        std::vector<EditionRow> rows = readRows(QStringLiteral("select rowid as kv_rowid, * from %1 where fac_no = ? "
                                                               "order by case when fac_lg = 'ENT' then 0 else 1 end, fac_lg, rowid")
                                                    .arg(headerTable_),
                                                {no});
        if (rows.empty() || rows.front().text(QStringLiteral("fac_lg")) != QLatin1String("ENT")) {
            if (missing) *missing << no;
            continue;
        }
        // A document without lines prints nothing.
        if (Db1.scalar(QStringLiteral("select count(*) from %1 where fac_no = ? and fac_lg <> '000'").arg(lineTable_), {no})
                .toInt() == 0)
            continue;
        documents.push_back(std::move(rows));
    }
    if (documents.empty()) return 0;
    printDocuments(documents, choices, twoSided);
    return copies_;
}

void EditionEngine::printDocuments(std::vector<std::vector<EditionRow>>& documents, const EditionChoices& choices,
                                   bool twoSided) {
    started_ = true;
    firstCopy_ = true;
    factoringWarned_ = false;
    const bool transfer = kindIs({"BTR", "BTH"});
    ui::Progress progress(QStringLiteral("Édition des documents"), static_cast<int>(documents.size()));
    try {
        printEach(documents, choices, twoSided, progress, transfer);
    } catch (...) {
        // The documents printed before the error keep their totals.
        try {
            writePendingTotals();
        } catch (...) {
        }
        throw;
    }
    writePendingTotals();
}

void EditionEngine::printEach(std::vector<std::vector<EditionRow>>& documents, const EditionChoices& choices,
                              bool twoSided, ui::Progress& progress, bool transfer) {
    // The documents in entry at other live desks, read once for the run: each kind's records
    // name its own documents. A credit note is an invoice of the same table, entered in the same
    // window: a run of credit notes checks them too.
    const bool invoices = (ctx_.kind == QLatin1String("FAC") || ctx_.kind == QLatin1String("AVO")) &&
                          headerTable_ == QLatin1String("strface") &&
                          QFileInfo(Db1.path()).fileName().compare(QLatin1String("vente.mdb"), Qt::CaseInsensitive) == 0;
    std::vector<data::EntryInProgress> held =
        !ctx_.cheminApp.isEmpty() ? data::entries_held_elsewhere(ctx_.cheminApp) : std::vector<data::EntryInProgress>{};
    if (!held.empty()) {
        // Another workstation's record of a document of the run: an administrator may end it.
        std::vector<data::EntryKey> keys;
        for (const auto& doc : documents)
            if (!doc.empty()) keys.push_back({ctx_.kind, doc.front().text(QStringLiteral("fac_no"))});
        const std::vector<data::EntryInProgress> refusing = data::records_naming(held, keys);
        if (!refusing.empty() && offer_to_end_records(refusing)) held = data::entries_held_elsewhere(ctx_.cheminApp);
    }
    const bool writes = writeBacks_;
    struct WritesBack {
        bool& flag;
        bool& held;
        bool was;
        ~WritesBack() {
            flag = was;
            held = false;
        }
    } restored{writeBacks_, heldElsewhere_, writes};
    for (auto& doc : documents) {
        const ui::Progress::Step counted(progress);
        rows_ = std::move(doc);
        const QString number = rows_.front().text(QStringLiteral("fac_no"));
        const auto holder = data::entry_held_elsewhere(held, {ctx_.kind, number});
        heldElsewhere_ = holder.has_value();
        writeBacks_ = writes && !heldElsewhere_;
        loadDocument(number);
        if (holder) {
            // A document whose lines total below zero is a credit note, whatever its desk recorded.
            const data::EntryNoun noun =
                data::entry_noun(invoices && credit_ ? data::entry_kinds::creditNote : holder->kind);
            const QString it = noun.agreed(QStringLiteral("elle"), QStringLiteral("il"));
            ui::inform(data::entry_held_text(*holder, noun) +
                       QStringLiteral(" : %1 est imprimé%2 tel%3 qu'%1 est, sans que ses totaux soient enregistrés.")
                           .arg(it, noun.agreed(QStringLiteral("e"), QString()), noun.agreed(QStringLiteral("le"), QString())));
        }
        aig_rem = false;
        for (const EditionRow& l : lines_)
            if (l.num(QStringLiteral("fac_qte")) != 0 && l.num(QStringLiteral("fac_remx")) != 0) aig_rem = true;
        const int series[3] = {choices.nbBl, choices.nbFp, choices.nbFa};
        const int before = copies_;
        for (int s = 0; s < 3; ++s) {
            txtval_ = s == 0                                   ? choices.txtval
                      : transfer && profile_.transferUnvalued ? QStringLiteral("N")
                                                              : QStringLiteral("O");
            for (xnbedt = 0; xnbedt < series[s]; ++xnbedt) {
                if (!firstCopy_) {
                    p().newPage();
                    // Printed two-sided, a document and each of its copies start on the front
                    // of a sheet: the back of the previous one's last sheet stays blank.
                    if (twoSided && p().page() % 2 == 0) {
                        p().blankPage();
                        p().newPage();
                    }
                }
                firstCopy_ = false;
                edite_document();
                ++copies_;
            }
        }
        if (documentDone_) {
            documentDone_(rows_.front(), copies_ - before);
            firstCopy_ = true;  // the next document starts a job of its own
            // The document's file is in place: its totals are committed with it, so that a
            // run stopped later leaves no file whose invoice lacks its totals.
            writePendingTotals();
        }
    }
}

void EditionEngine::loadDocument(const QString& number) {
    num_doc = number;
    gv().num_doc = number;
    const bool byRef = profile_.sortByReference && profile_.sortByReference(option3_);
    lines_ = readRows(
        QStringLiteral("select rowid as kv_rowid, * from %1 where fac_no = ? and fac_lg <> '000' order by ").arg(lineTable_) +
            (byRef ? profile_.referenceOrder : QStringLiteral("fac_no, fac_lg, rowid")),
        {number});
    // A credit note is a document whose total excluding tax is negative: a mixed invoice with
    // one negative line and a positive total stays an invoice. The total is that of the lines
    // the totals count, as the footer prints it and writes it back.
    std::array<double, 4> sums{};
    for (const EditionRow& l : lines_)
        if (counted_line(l)) sums[static_cast<size_t>(vat_bucket(l.text(QStringLiteral("fac_tva"))))] += l.num(QStringLiteral("fac_ht"));
    TotalsInput in;
    in.mht = sums;
    credit_ = compute_totals(in).netHt < 0;
}

bool counted_line(const EditionRow& l) {
    if (l.text(QStringLiteral("fac_ref")) == QLatin1String("TX")) return false;
    return l.hasText(QStringLiteral("fac_imm")) || l.num(QStringLiteral("fac_qte")) != 0;
}

bool EditionEngine::kindIs(std::initializer_list<const char*> kinds) const {
    for (const char* k : kinds)
        if (ctx_.kind == QLatin1String(k)) return true;
    return false;
}

const EditionRow& EditionEngine::header() const { return rows_.front(); }
const EditionRow& EditionEngine::current() const { return rows_[static_cast<size_t>(rs1_)]; }

// The cancel of a document read empty, once its question is answered: asked again with the
// write, since another desk may have opened the document or given it lines while the question
// waited; such a document is not cancelled, and the message says why.
void EditionEngine::cancelEmptyDocument() {
    const QString number = header().text(QStringLiteral("fac_no"));
    QString refused;
    db::in_transaction(Db1, [&] {
        if (!ctx_.cheminApp.isEmpty())
            if (const auto held = data::entry_held_elsewhere(ctx_.cheminApp, {ctx_.kind, number})) {
                refused = data::entry_held_text(*held) + QStringLiteral(" : il n'est pas annulé.");
                return;
            }
        if (Db1.scalar(QStringLiteral("select 1 from %1 where fac_no = ? and fac_lg <> '000' limit 1").arg(lineTable_), {number})
                .isValid()) {
            refused = QStringLiteral("Le document n° %1 a reçu des lignes sur un autre poste depuis son affichage : il "
                                     "n'est pas annulé.")
                          .arg(number);
            return;
        }
        Db1.execute(QStringLiteral("update %1 set fac_cpt = 'T' where rowid = ?").arg(headerTable_), {header().rowid});
    });
    if (!refused.isEmpty()) ui::inform(refused);
}

void EditionEngine::edite_document() {
    mht = {};
    ttc = {};
    xreport = 0;
    edt_px = edt_remx = edt_ht = edt_qte = edt_sum = edt_ttc = 0;
    xpage = 0;
    edt_ref.clear();
    edt_li1.clear();
    edt_li2.clear();
    edt_tva.clear();
    rs1_ = 0;
    rs2_ = 0;

    const bool shippingUser = profile_.shippingUnlessFromShipping ? !choices_.fromShipping
                                                                  : ctx_.userAbr != QLatin1String("ZOT");
    if (profile_.shippingStep && ctx_.nomSte == QLatin1String("KESTRAN SAM") && kindIs({"LIV", "BTR"}) && shippingUser && xnbedt == 0 && !shipped_.contains(num_doc) && !heldElsewhere_) {
        // Once per document and run: a second series must not undo the record of the first.
        shipped_.insert(num_doc);
        shippingStep();
    }
    entete_page();
    if (lines_.empty() && profile_.emptyDocumentQuestion && !heldElsewhere_ &&
        ui::ask_yes_no(QStringLiteral("Ce document est vide, voulez-vous l'annuler ? ")))
        cancelEmptyDocument();
    if (!lines_.empty()) {
        const EditionRow& first = lines_.front();
        edt_ref = first.text(QStringLiteral("fac_ref"));
        edt_li1 = first.text(QStringLiteral("fac_li1"));
        edt_li2 = first.text(QStringLiteral("fac_li2"));
        edt_px = first.num(QStringLiteral("fac_px"));
        edt_remx = first.num(QStringLiteral("fac_remx"));
        edt_ht = first.num(QStringLiteral("fac_ht"));
        edt_tva = first.text(QStringLiteral("fac_tva"));
        edt_id1 = first.text(QStringLiteral("fac_id1"));
        edt_id2 = first.text(QStringLiteral("fac_id2"));
        edt_typ = first.text(QStringLiteral("fac_typ"));
        edt_lot = first.text(QStringLiteral("fac_lot"));
        edt_imm = first.text(QStringLiteral("fac_imm"));
        edt_qte = 0;
        edt_sum = 0;
    }
    for (rs2_ = 0; rs2_ < static_cast<int>(lines_.size()); ++rs2_) {
        if (profile_.barcodeLines && profile_.distributorLines && xdistri_)
            ligne_distri();
        else if (profile_.barcodeLines)
            edite_ligne_barre();
        else
            ligne_document();
        const EditionRow& l = lines_[static_cast<size_t>(rs2_)];
        if (!counted_line(l)) continue;
        const int k = vat_bucket(l.text(QStringLiteral("fac_tva")));
        mht[static_cast<size_t>(k)] += l.num(QStringLiteral("fac_ht"));
        ttc[static_cast<size_t>(k)] += l.num(QStringLiteral("fac_ttc"));
    }
    if (recap_) ligne_recap();  // Rs2 past its end: the last group, no new one
    pied_document();
    for (const auto& [img, kinds] : trailing_) {
        p().newPage();
        // A back page fills the printable page, its proportions kept, whatever resolution
        // the picture was made at.
        const QSizeF own = print::Printer::pictureSize(img);
        const QSizeF fit = own.scaled(QSizeF(p().scaleWidth(), p().scaleHeight()), Qt::KeepAspectRatio);
        p().paintPicture(img, (p().scaleWidth() - fit.width()) / 2, 0, fit.width(), fit.height());
    }
}

void EditionEngine::printItems(const std::vector<PrintItem>& items) {
    for (const PrintItem& it : items) {
        const double size = p().fontSize();
        const bool wasBold = p().fontBold();
        if (it.size > 0) fontSize(it.size);
        bold(it.bold);
        // The colour goes back also when the printer fails, so the next job is not coloured.
        struct Ink {
            print::Printer& out;
            QColor was;
            ~Ink() {
                try {
                    out.setForeColor(was);
                } catch (...) {
                }
            }
        } ink{p(), p().foreColor()};
        p().setForeColor(it.color);
        // A rule of underscores ends inside the paper, wherever it starts.
        const bool rule = !it.text.isEmpty() && it.text.count(QLatin1Char('_')) == it.text.size();
        text(it.x, it.y, rule ? rule_within(p(), it.x, static_cast<int>(it.text.size())) : it.text);
        fontSize(size);
        bold(wasBold);
    }
}

QRectF EditionEngine::clearOfHeaderTexts(QRectF r) const {
    if (!profile_.headerAddition || r.isEmpty()) return r;
    const std::vector<PrintItem> items = profile_.headerAddition(pageContext(0)).items;
    if (items.empty()) return r;
    double left = 1e9, top = 1e9, bottom = -1e9;
    for (const PrintItem& it : items) {
        left = std::min(left, it.x);
        top = std::min(top, it.y);
        bottom = std::max(bottom, it.y + 250);
    }
    // A letterhead reaching the texts added beside it (the factoring notice) is made smaller,
    // its proportions kept, so that it ends 100 twips left of them.
    if (r.right() <= left - 100 || r.bottom() <= top || r.top() >= bottom) return r;
    const double scale = std::max(0.0, left - 100 - r.x()) / r.width();
    r.setSize(r.size() * scale);
    return r;
}

void EditionEngine::headerAddition() {
    if (!profile_.headerAddition) return;
    const std::vector<PrintItem> items = profile_.headerAddition(pageContext(0)).items;
    printItems(items);
    // The editions of the factoring answer add the factoring notice here.
    if (profile_.factoringAnswer && !items.empty()) warnFactoringSettings(false);
}

PageContext EditionEngine::pageContext(double y) const { return PageContext{ctx_, header(), choices_, valued(), y}; }

void EditionEngine::shippingStep() {
    const db::Database Db4 = db::Database::open(QDir(ctx_.cheminData).filePath(QStringLiteral("expedition.mdb")));
    const QString type = ctx_.kind == QLatin1String("LIV") ? QStringLiteral("BL") : QStringLiteral("BT");
    db::Recordset rs4 = Db4.openRecordset(
        QStringLiteral("select rowid as kv_rowid, exp_date_exp, exp_date_charge from strexpedition "
                       "where exp_type = ? and exp_numero = ? order by rowid"),
        {type, num_doc});
    const QString none = QStringLiteral("__/__/____");
    if (!rs4.eof()) {
        const QString shipped = rs4.text(QStringLiteral("exp_date_exp"));
        const QString charged = rs4.text(QStringLiteral("exp_date_charge"));
        const qint64 rowid = rs4.value(QStringLiteral("kv_rowid")).toLongLong();
        rs4.close();
        if (shipped != none) {
            ui::inform(QStringLiteral("ce document a déjà été expédié, il ne sera pas renvoyé à l'expédition, "
                                      "veuillez le traiter manuellement."));
        } else if (charged != none) {
            ui::inform(QStringLiteral("ce document a déjà été pris en charge mais pas expédié, il ne sera pas "
                                      "renvoyé à l'expédition, veuillez le traiter manuellement."));
        } else {
            Db4.execute(QStringLiteral("delete from strexpedition where rowid = ?"), {rowid});
        }
        return;
    }
    rs4.close();
    if (!ui::ask_yes_no(QStringLiteral("Voulez-vous envoyer ce document au service des expéditions ? "))) return;
    const EditionRow& h = header();
    Db4.execute(QStringLiteral("insert into strexpedition (exp_type, exp_numero, exp_client, exp_nom, exp_l5, "
                               "exp_date_fac, exp_date_fac_tri, exp_date_charge, exp_date_charge_tri, exp_date_exp, "
                               "exp_date_exp_tri, exp_zone, exp_abr) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {type, h.text(QStringLiteral("fac_no")), h.text(QStringLiteral("fac_clt")), h.text(QStringLiteral("fac_nom")),
                 h.text(QStringLiteral("fac_l5")), h.text(QStringLiteral("fac_datf")), h.text(QStringLiteral("tri_datf")),
                 none, QStringLiteral("________"), none, QStringLiteral("________"), ctx_.userAbr, QStringLiteral("GUV")});
}

}  // namespace kv::editions
