/*
 * Holds the table of the integration kinds and sends a run to the function that carries it out.
 * The code of a kind ties both together: find_kind looks up its texts by it, and run_integration
 * compares the same code to pick the function. A new kind therefore needs a row in the table and a
 * branch in the dispatch. What the run returns is turned into a single report by show_result.
 */
#include "integration/integration_kinds.h"

#include "platform/ui/run_report.h"
#include "shell/connexion_rules.h"

namespace kv::integration {

const QVector<KindInfo>& kinds() {
    // Built at the first call and constant from then on, so the pointers find_kind returns stay
    // valid for the rest of the program.
    static const QVector<KindInfo> k = {
        {"1", "INTEGRATION ARTICLES DEPUY", "mondrel.mdb (strarticle)", true, " articles terminée..  "},
        {"2", "Codification des zones Clients", "mondrel.mdb (strclient)", true, " clients terminée..  "},
        {"3", "Intégration Stocks KESTRAN", "mondrel.mdb (strproduit)", true, " produits en stocks terminée..  "},
        {"5", "INTEGRATION ARTICLES KESTRAN", "mondrel.mdb (strarticle)", true, " articles terminée..  "},
        {"0", "INTEGRATION ARTICLES QUIMEL", "mondrel.mdb (strarticle)", true, " articles terminée..  "},
        {"9", "INTEGRATION relation codifications avec Veldrin", "mondrel.mdb (strcodification)", true,
         " articles terminée..  "},
        {"7", "INTEGRATION ARTICLES VELDRIN", "mondrel.mdb (strarticle)", false, " articles terminées..  "},
        {"8", "Intégration Stocks VELDRIN", "mondrel.mdb (strproduit)", false, " produits terminée..  "},
        {"4", "zone - clients", "mondrel.mdb (strproduit)", false, ""},
        {"6", "produits Quimel", "mondrel.mdb (strproduit)", true, " produits en stocks terminée..  "},
        {"A", "INTEGRATION ARTICLES KESTRAN_tarif si non lpp", "mondrel.mdb (strarticle)", true,
         " articles terminée..  "},
        {"B", "INTEGRATION ARTICLES KESTRAN", "", false, " articles terminées..  "},
        {"C", "produits Nuvethal", "", true, " produits en stocks terminée..  "},
    };
    return k;
}

// Codes are compared exactly, so "a" does not find "A"; an unknown code gives nullptr, which the
// caller must test.
const KindInfo* find_kind(const QString& code) {
    for (const KindInfo& k : kinds())
        if (k.code == code) return &k;
    return nullptr;
}

QString end_message(const QString& kind, int count) {
    const KindInfo* k = find_kind(kind);
    // The closing texts open with their own blank: kind "3" with 12 gives "Génération des 12
    // produits en stocks terminée..  ". An unknown kind ends after the number.
    return QStringLiteral("Génération des ") + QString::number(count) + (k ? k->closing : QString());
}

void show_result(const RunResult& r, QWidget* owner) {
    ui::RunReport report(r.message);
    for (const auto& [table, rows] : r.written) report.wrote(table, rows);
    if (r.ok && !r.headerPassed.isEmpty()) report.header(r.headerPassed);
    if (r.ok)
        for (const QString& n : r.remarks) report.remark(n);
    // The same notices read differently by outcome: lines passed over when the run succeeded,
    // refusals when it failed. Header and remarks are left out of a failed run's report.
    for (const QString& n : r.notices) {
        if (r.ok) report.skip(n);
        else report.refuse(n);
    }
    ui::show_run_report(report, owner);
}

bool may_integrate(const QString& profile) { return shell::connexion::may_administer(profile); }

RunResult run_integration(const QString& kind, const RunContext& c) {
    if (kind == QLatin1String("1")) return integ_catalogue_fabricant(c);
    if (kind == QLatin1String("2")) return integ_codes_zone(c);
    // Three kinds share one function, which is told the kind to tell them apart.
    if (kind == QLatin1String("3") || kind == QLatin1String("6") || kind == QLatin1String("C"))
        return integ_stock_fichier(c, kind);
    if (kind == QLatin1String("5")) return integ_articles_kestran(c);
    if (kind == QLatin1String("0")) return integ_articles_quimel(c);
    if (kind == QLatin1String("9")) return integ_codification(c);
    if (kind == QLatin1String("7")) return integ_articles_codification(c);
    if (kind == QLatin1String("8")) return integ_stocks_codification(c);
    if (kind == QLatin1String("A")) return integ_tarif_non_lpp(c);
    if (kind == QLatin1String("B")) return integ_articles_h2(c);
    // Kind "4" ends here too, although the table lists it. ok keeps its default of false, so
    // show_result reports a failure.
    RunResult r;
    r.message = QStringLiteral("Type d'intégration inconnu : « %1 »").arg(kind);
    return r;
}

}  // namespace kv::integration
