// What one keystroke in the pickers' search page costs on the UI thread, on a list of 10 000
// places: the filter alone, and the keystroke as the customer makes it (the field's change, the
// filter, the list's new rows) up to the window drawn again offscreen. One frame is 16 ms.

#include "bench_timing.h"
#include "step_four/components/choose_address/ekyc_searchable_list_model.h"
#include "step_four/components/choose_address/searchable_filter.h"
#include "step_four/components/choose_address/searchable_list_page.h"
#include "support/quick_fixture.h"
#include "support/recording_shell.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <optional>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

using bench_timing::msPerIteration;
using bench_timing::secondsOf;

// Ward-like names with marks, numbers and codes, so a one-digit search keeps about a tenth.
const QList<EKycSearchableListModel> &tenThousandPlaces()
{
    static const QList<EKycSearchableListModel> places = [] {
        const QStringList stems{QStringLiteral("Phường Bến Nghé"), QStringLiteral("Xã Đông Hòa"),
                                QStringLiteral("Thị trấn Củ Chi"), QStringLiteral("Phường Võ Thị Sáu"),
                                QStringLiteral("Xã Tân Thạnh Đông")};
        QList<EKycSearchableListModel> list;
        for (int n = 0; n < 10000; ++n)
            list.append(
                makeSearchableEntry(QString::number(26000 + n), stems[n % stems.size()] + u' ' + QString::number(n)));
        return list;
    }();
    return places;
}

void BM_SearchFilter(benchmark::State &state)
{
    const SearchIndex index(tenThousandPlaces());
    const QString queries[] = {QStringLiteral("5"), QStringLiteral("phuong"), QStringLiteral("Đông")};
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(index.matching(queries[next++ % 3]));
}
BENCHMARK(BM_SearchFilter)->Unit(benchmark::kMillisecond);

// Keystrokes alternate: "5" typed into an empty field, then taken away again, each followed by a
// drawing of the whole window.
void BM_SearchKeystrokeAndRedraw(benchmark::State &state)
{
    RecordingNavigator navigator;
    SearchableListPage page(tenThousandPlaces(), navigator, [](auto) {});
    std::optional<QuickFixture> quick(std::in_place);
    if (!quick->load(QUrl(QStringLiteral("qrc:/EKyc/step_four/components/choose_address/EKycSearchableList.qml")),
                     {{QStringLiteral("page"), QVariant::fromValue<QObject *>(&page)}})) {
        state.SkipWithError("the search page did not load");
        return;
    }
    QQuickItem *search = quick->find(QStringLiteral("searchableList.search"));
    quick->focus(search);
    quick->grab();

    double keystrokes = 0, filtered = 0;
    bool typed = false;
    for (auto _ : state) {
        keystrokes += secondsOf([&] {
            if (typed)
                quick->pressBackspace();
            else
                quick->typeText(QStringLiteral("5"));
            benchmark::DoNotOptimize(quick->grab());
        });
        typed = !typed;
        filtered += page.rowCount();
    }
    const double n = double(state.iterations());
    state.counters["keystroke_ms"] = msPerIteration(state, keystrokes);
    state.counters["rows_shown"] = benchmark::Counter(filtered / n);
    quick.reset();
}
BENCHMARK(BM_SearchKeystrokeAndRedraw)->Unit(benchmark::kMillisecond);

} // namespace
