// Creating and restoring the main window's 29 unit-entry fields through
// FieldFactory: 14 QuantBox and 15 QuantBar from Quantix2, each reading the
// reference database twice ("Longitud" at creation, its own magnitude when
// restored). Runs offscreen from the output folder, beside the libraries and
// Dbase_01.mdb.
#include <iterator>
#include <memory>
#include <vector>

#include <QWidget>

#include <benchmark/benchmark.h>

#include "engine/casefields.h"
#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "fields/fieldproperties.h"
#include "fields/fieldrecords.h"

namespace {

using corvane::fields::Field;
using corvane::fields::FieldDescription;
using corvane::fields::FieldFactory;
using corvane::fields::FieldStatus;
using corvane::fields::PropertyRecord;

PropertyRecord record(const char *magnitude, int magDef, const char *pattern, bool output)
{
    PropertyRecord r;
    r.set(QStringLiteral("_extentx"), QVariant::fromValue(qint32(output ? 3889 : 1931)));
    r.set(QStringLiteral("_extenty"), QVariant::fromValue(qint32(output ? 609 : 1614)));
    r.set(QStringLiteral("txtcolor"), QVariant::fromValue(qint32(output ? 0x00C0FFFF : 0x00FFFFFF)));
    r.set(QStringLiteral("cmbcolor"), QVariant::fromValue(qint32(0x00C0FFC0)));
    if (magnitude)
        r.set(QStringLiteral("magnitud"), QString::fromUtf8(magnitude));
    if (magDef)
        r.set(QStringLiteral("magdef"), QVariant::fromValue(qint16(magDef)));
    if (pattern)
        r.set(QStringLiteral("decimales"), QString::fromUtf8(pattern));
    if (output)
        r.set(QStringLiteral("salida"), true);
    return r;
}

std::vector<FieldDescription> mainWindowFields()
{
    const QString box = QStringLiteral("Quantix2.QuantBox");
    const QString bar = QStringLiteral("Quantix2.QuantBar");
    // clang-format off
    const struct { const char *magnitude; int magDef; const char *pattern; } inputs[] = {
        {"Flujo Másico", 2, "######0.0"}, {"Temperatura", 0, "######0.0"}, {"Presión", 4, nullptr},
        {"Presión", 4, nullptr}, {"Densidad", 0, "######0.00"}, {"Viscosidad Dinámica", 2, "######0.0000"},
        {"Tensión Superficial", 0, nullptr}, {nullptr, 8, nullptr}, {nullptr, 8, nullptr},
        {nullptr, 3, nullptr}, {nullptr, 0, "######0.0"}, {"Densidad", 0, "######0.00"},
        {"Viscosidad Dinámica", 2, "######0.0000"}, {nullptr, 0, nullptr},
    };
    // clang-format on
    static_assert(std::size(inputs) == corvane::engine::kInputFields.size());
    std::vector<FieldDescription> fields;
    for (int i = 0; i < static_cast<int>(std::size(inputs)); ++i)
        fields.push_back({QStringLiteral("QuantBox1(%1)").arg(i), box,
                          record(inputs[i].magnitude, inputs[i].magDef, inputs[i].pattern, false)});
    for (int i = 0; i < corvane::engine::kNumericResultCount; ++i) {
        const char *magnitude = i < 6 ? "Caída de Presión por L" : i < 11 ? nullptr : "Densidad";
        fields.push_back(
            {QStringLiteral("QuantBar1(%1)").arg(i), bar, record(magnitude, i < 6 ? 1 : 0, nullptr, true)});
    }
    return fields;
}

void BM_CreateAndRestoreMainWindowFields(benchmark::State &state)
{
    FieldFactory factory;
    const std::vector<FieldDescription> fields = mainWindowFields();
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        for (const FieldDescription &description : fields) {
            QString error;
            Field *field = corvane::fields::createDescribedField(factory, description, window.get(), &error);
            if (!field) {
                state.SkipWithError(error.toStdString().c_str());
                return;
            }
        }
        benchmark::DoNotOptimize(window.get());
    }
    state.counters["fields"] = double(fields.size());
}
BENCHMARK(BM_CreateAndRestoreMainWindowFields)->Unit(benchmark::kMillisecond);

// One "Magnitud" set: reopen the database, read one table, re-display.
void BM_SetMagnitud(benchmark::State &state)
{
    FieldFactory factory;
    QWidget window;
    QString error;
    Field *field =
        factory.create(QStringLiteral("Quantix2.QuantBox"), QStringLiteral("QuantBox1(0)"), &window, &error);
    if (!field) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const FieldStatus status = field->setProperty(corvane::fields::kMagnitud, QStringLiteral("Presión"));
        if (!status.ok()) {
            state.SkipWithError(status.error.toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_SetMagnitud)->Unit(benchmark::kMicrosecond);

}  // namespace
