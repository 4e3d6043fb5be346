#include "gui/lines/LineReport.h"

#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/lines/LineEditor.h"
#include "core/lines/Mainlineas.h"
#include "core/reports/PageGeometry.h"
#include "gui/lines/LineScheme.h"
#include "gui/reports/PageFrame.h"

#include <QString>

#include <algorithm>
#include <array>

namespace norvak::gui {

namespace {

constexpr int kTitle = 2001;       // "Cálculo de Líneas eléctricas"
constexpr int kCabinet = 2304;     // "Centro de mando"
constexpr int kSupply = 2306;      // "Tensión de alimentación"
constexpr int kConductor = 2310;   // "Conductor"
constexpr int kLamps = 2313;       // "Lámparas"
constexpr int kPowerFactor = 2409; // "Factor de Potencia"
constexpr int kProject = 2408;     // "Proyecto"
constexpr int kBranch = 2410;      // "Ramal"
constexpr int kCircuit = 2305;     // "Circuito"
constexpr int kRows = 2302;        // "Nº Tramos"
constexpr int kFinalDrop = 2322;   // "CAIDA DE TENSIÓN FINAL"
constexpr int kSchemeTitle = 2412; // "ESQUEMA ELÉCTRICO"
constexpr int kAllowedDrop = 2405; // "Caida de Tensión permitida"
constexpr int kSizing = 7107;      // "Dimensionado"
constexpr int kInstallation = 7111; // "Instalación"
constexpr int kResult = 7114;      // "Resultado"
constexpr double kBottomGap = 2;   // mm kept free above the footer
constexpr int kLegendRoom = 170;   // drawing pixels the legend takes at the right
constexpr double kCellPadding = 2; // mm a table column holds beyond its widest text

std::string upper(const std::string& text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

std::string number(double value, int decimals)
{
    return FormatNumber(value, decimals, InterfaceLanguage());
}

class LineReport
{
public:
    LineReport(TImpresora& page, const Linaux& circuit, const TDatPry& project)
        : page_(page), circuit_(circuit), calc_(circuit_), project_(project)
    {
    }

    int print()
    {
        circuit_.buildBranches();
        calc_.show();
        startPage(false);
        for (int b = 0; b < circuit_.NRamales(); ++b) {
            branch(b);
        }
        scheme();
        return pages_;
    }

private:
    double lineHeight() { return page_.textHeight("A") + 1; }

    // The lowest y a line of text may start at on this page.
    double bottom() const
    {
        return footerLayout(page_.geometry(), project_.author, project_.client).top - kBottomGap;
    }

    // "label: value", the label regular and the value bold, cut to end before `right`.
    void labelled(const std::string& label, const std::string& value, double y, double x, double right)
    {
        page_.setFont(fonts_.body);
        const std::string shown = label + ": ";
        page_.textOut(shown, y, x, right - x);
        const double vx = x + page_.textWidth(shown);
        if (vx < right) {
            page_.setFont(fonts_.bodyBold);
            page_.textOut(value, y, vx, right - vx);
        }
        page_.setFont(fonts_.body);
    }

    // A new page with the frame and the title; continuation pages name the project.
    void startPage(bool continuation)
    {
        y_ = startReportPage(page_, pages_, project_);
        page_.setFont(fonts_.title);
        y_ += 6;
        page_.textCentred(upper(TextOf(kTitle)), y_, 0, page_.width());
        y_ += 10;
        freshPage_ = true;
        page_.setFont(fonts_.body);
        const double step = lineHeight();
        if (continuation) {
            labelled(TextOf(kProject), project_.code, y_, 0, page_.width());
            y_ += step;
        }
        const LineParams& p = circuit_.Params;
        double U = 0;
        TryParseDouble(p.Tension, U);
        if (U == 0) {
            U = 380;
        }
        const std::string supply = number(U, 0) + " V - " + TextOf(p.Trifasico ? 2308 : 2309);
        double cosFi = 0;
        TryParseDouble(p.CosFi, cosFi);
        // The sections were chosen (least copper or an equal share) or only checked.
        const int sizing = !p.CalcSecAut ? 7110 : p.Sizing == LineSizing::LeastCopper ? 7108 : 7109;
        const std::array<std::pair<int, std::string>, 8> header{{
            {kCabinet, circuit_.Cuadro.name},
            {kSupply, supply},
            {kConductor, TextOf(p.Cable ? 2311 : 2312)},
            {kLamps, TextOf(p.Lamp ? 2314 : 2315)},
            {kPowerFactor, number(cosFi, 2)},
            {kInstallation, TextOf(p.LSub ? 7112 : 7113)},
            {kAllowedDrop, allowedDrop() + " %"},
            {kSizing, TextOf(sizing)},
        }};
        for (const auto& [label, value] : header) {
            labelled(TextOf(label), value, y_, 0, page_.width());
            y_ += step;
        }
        y_ += step;
    }

    // Column edges of the table, mm: each column as wide as its widest text (header in
    // bold), the table spread over the page width, or narrowed to it in proportion.
    void layColumns()
    {
        std::array<double, Mainlineas::kColumns> natural{};
        double total = 0;
        for (int c = 0; c < Mainlineas::kColumns; ++c) {
            page_.setFont(fonts_.bodyBold);
            natural[c] = page_.textWidth(" " + calc_.cell(0, c));
            page_.setFont(fonts_.body);
            for (int r = 1; r < calc_.rowCount(); ++r) {
                natural[c] = std::max(natural[c], page_.textWidth(" " + calc_.cell(r, c)));
            }
            natural[c] += kCellPadding;
            total += natural[c];
        }
        const double factor = page_.width() / total;
        columns_[0] = 0;
        for (int c = 0; c < Mainlineas::kColumns; ++c) {
            columns_[c + 1] = columns_[c] + natural[c] * factor;
        }
    }

    // A rule across the table at y_.
    void rule() { page_.line(2, kBlack, y_, columns_.back(), y_, 0); }

    // One row of the table at y_ with the rules between its columns; y_ moves below
    // it. Headers and the section labels stand at the left, numbers at the right.
    void row(int r, bool header)
    {
        const double h = lineHeight();
        page_.setFont(header ? fonts_.bodyBold : fonts_.body);
        for (int c = 0; c < Mainlineas::kColumns; ++c) {
            const double left = columns_[c] + kCellPadding / 2;
            const double width = columns_[c + 1] - columns_[c] - kCellPadding;
            if (header || c == Mainlineas::kColTramo) {
                page_.textOut(" " + calc_.cell(r, c), y_ + 0.5, left, width);
            } else {
                page_.textRight(calc_.cell(r, c), y_ + 0.5, left + width, width);
            }
        }
        for (const double cx : columns_) {
            page_.line(2, kBlack, y_ + h, cx, y_, cx);
        }
        y_ += h;
        page_.setFont(fonts_.body);
    }

    std::string allowedDrop() const { return number(circuit_.Params.MaxcaidaV * 100, 2); }

    void branch(int b)
    {
        calc_.setBranch(b);
        const int rows = calc_.rowCount() - 1;
        const double step = lineHeight();
        // A block that does not fit below the previous one starts a page; one taller
        // than a page goes on over the next pages.
        if (y_ + (rows + 6) * step > bottom() && !freshPage_) {
            startPage(true);
        }
        // Branch and circuit on the first line, so that a circuit name of any length
        // has the width of the page; the count and the final drop on the second.
        labelled(TextOf(kBranch), number(b + 1, 0), y_, 0, 19);
        labelled(TextOf(kCircuit), circuit_.ramal(b).Circuito, y_, 20, page_.width());
        y_ += step;
        labelled(TextOf(kRows), number(rows, 0), y_, 0, 49);
        labelled(TextOf(kFinalDrop), calc_.finalDrop(), y_, 50, page_.width());
        y_ += step;
        labelled(TextOf(kResult), FormatText(calc_.branchMeets() ? 7104 : 7105, {allowedDrop()}), y_, 0,
                 page_.width());
        y_ += step + 1;
        layColumns();
        rule();
        row(0, true);
        rule();
        for (int r = 1; r <= rows; ++r) {
            if (y_ + step > bottom()) {
                // The table goes on on the next page under its header again.
                rule();
                startPage(true);
                rule();
                row(0, true);
                rule();
            }
            row(r, false);
        }
        rule();
        y_ += step;
        freshPage_ = false;
    }

    void scheme()
    {
        y_ = startReportPage(page_, pages_, project_);
        page_.setFont(fonts_.title);
        y_ += 6;
        page_.textCentred(TextOf(kSchemeTitle), y_, 0, page_.width());
        y_ += page_.textHeight("A") + 5;
        page_.setFont(fonts_.body);
        const PageGeometry& g = page_.geometry();
        const ScreenPoint topLeft = g.device(0, y_);
        const ScreenPoint bottomRight = g.device(page_.width(), bottom());
        const int boxWidth = bottomRight.x - topLeft.x;
        const int boxHeight = bottomRight.y - topLeft.y;
        // Room is kept at the right for the legend, so that it never covers the drawing.
        const bool legend = !LineLegend(circuit_).empty();
        const int maxX = std::max(LineExtentX(circuit_) + (legend ? kLegendRoom : 0), 1);
        const int maxY = std::max(LineExtentY(circuit_), 1);
        const double s =
            0.9 * std::min(boxWidth / static_cast<double>(maxX), boxHeight / static_cast<double>(maxY));
        drawLineScheme(page_.canvas(), circuit_, s, topLeft, static_cast<int>(boxWidth / s));
    }

    TImpresora& page_;
    Linaux circuit_;
    Mainlineas calc_;
    const TDatPry& project_;
    ReportFonts fonts_;
    int pages_ = 0;
    double y_ = 0;
    bool freshPage_ = true;
    std::array<double, Mainlineas::kColumns + 1> columns_{};
};

} // namespace

int printLineReport(TImpresora& page, const Linaux& circuit, const TDatPry& project)
{
    return LineReport(page, circuit, project).print();
}

} // namespace norvak::gui
