// Cost of the hand-in plan with 1,000 rows: a real main window on the offscreen platform with
// 1,000 crops in its catalogue and a plan file of one row for each.
//  - open: View -> План сдачи… the first time (the plan file read, the table and the totals
//    made) and the window painted;
//  - edit: one count typed into the middle row (the row and the totals evaluated again), the
//    table painted, and apart from that the plan file written as each change writes it;
//  - copy: Копировать план, the chat text of 1,000 rows and one total built and handed over.
// Reported: the median of many runs, wall clock. Goals: open 100 ms, edit one 60 Hz frame
// (16.7 ms), copy 20 ms.

#include "bench_window.h"
#include "storage/plan_file.h"
#include "ui/application.h"
#include "ui/frm_plan.h"
#include "ui/link_service.h"
#include "ui/plan_table_model.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

using namespace Bench;

namespace {

constexpr int kRows = 1000;
constexpr int kRuns = 21;

class TNullClipboard final : public TClipboardSink {
public:
    void PutText(const std::string &text) override { Bytes = text.size(); }
    std::size_t Bytes = 0;
};

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::string corps;
    TPlan plan;
    for (int i = 0; i < kRows; ++i) {
        const std::string name = "Ripe Crop " + std::to_string(i);
        corps += "[" + name + "]\r\nLevel=" + std::to_string(1 + i % 90) + "\r\nCost=" + std::to_string(50 + i) +
                 "\r\nReward1=Tin Ore\r\nReward2=Silk\r\nRewardType=" + std::to_string(i % 2) + "\r\n";
        plan.Append({name, std::to_string(10 + i), i % 3 ? TRewardSlot::First : TRewardSlot::Second,
                     i % 4 ? std::string() : std::to_string(100 + i)});
    }
    WriteFile(dir.path(), "corps.cfg", corps);
    WriteFile(dir.path(), "rewards.cfg", "[Tin Ore]\r\nCost=750\r\n[Silk]\r\nCost=500\r\n");

    std::vector<double> open, edit, write, copy;
    TNullClipboard clipboard;
    for (int run = 0; run < kRuns; ++run) {
        const QString planPath = QDir(dir.path()).filePath(PlanFileName(QCoreApplication::applicationFilePath()));
        WritePlanFile(planPath, plan);
        TCatalogue catalogue;
        TfrmMain window(catalogue, dir.path());
        window.Context().Links->SetClipboard(clipboard);
        QCoreApplication::processEvents();

        QElapsedTimer t;
        t.start();
        window.mPlan->trigger();
        TfrmPlan &frm = *window.PlanWindow();
        frm.repaint();
        open.push_back(Ms(t));
        QCoreApplication::processEvents();

        auto &model = const_cast<TPlanTableModel &>(frm.Model());
        // The file write, which each change makes, measured apart from the edit.
        t.restart();
        WritePlanFile(planPath, model.Plan());
        write.push_back(Ms(t));

        const QModelIndex middle = model.index(kRows / 2, TPlanTableModel::ColCount);
        frm.PlanGrid->scrollTo(middle);
        frm.repaint();
        t.restart();
        model.setData(middle, QString::number(run + 7));
        frm.PlanGrid->viewport()->repaint();
        frm.TotalsList->viewport()->repaint();
        edit.push_back(Ms(t));

        t.restart();
        frm.CopyPlanClick(frm.CopyPlan);
        copy.push_back(Ms(t));
    }
    const double writeMs = Median(write);
    std::printf("plan, 1,000 rows: open %.2f ms (goal 100); edit of one cell %.2f ms with the file written, "
                "%.2f ms without (goal 16.7); the file write alone %.2f ms; copy %.2f ms (goal 20), %zu bytes\n",
                Median(open), Median(edit), Median(edit) - writeMs, writeMs, Median(copy), clipboard.Bytes);
    return 0;
}
