#include "gui/lines/MainLin.h"

#include "core/app/Company.h"
#include "core/app/Control.h"
#include "core/app/Numbers.h"
#include "core/lines/LineEditor.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"
#include "gui/lines/LineScheme.h"
#include "gui/view/Canvas.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace norvak::gui {

namespace {

constexpr int kNameLength = 30; // cabinet and circuit names

QLabel* tagged(int tag, QWidget* parent)
{
    auto* label = new QLabel(parent);
    setTag(label, tag);
    return label;
}

QRadioButton* radio(const char* name, int tag, QWidget* parent)
{
    auto* rb = new QRadioButton(parent);
    rb->setObjectName(name);
    setTag(rb, tag);
    return rb;
}

QPushButton* button(const char* name, int tag, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    setTag(b, tag);
    return b;
}

// A group of two exclusive options.
QGroupBox* pair(int tag, QRadioButton* a, QRadioButton* b, QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    setTag(group, tag);
    a->setParent(group);
    b->setParent(group);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(a);
    layout->addWidget(b);
    return group;
}

// The circuit in small, fitted into the widget, with the branch the window shows in red.
class BranchScheme : public QWidget
{
public:
    BranchScheme(const Linaux& circuit, const Mainlineas& calc, QWidget* parent)
        : QWidget(parent), circuit_(circuit), calc_(calc)
    {
        setObjectName("Esquema");
        setMinimumSize(220, 140);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(palette().mid().color());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (circuit_.NT() == 0) {
            return;
        }
        // The legend needs about 150 drawing pixels beside the drawing.
        const int legendRoom = 160;
        const int w = LineExtentX(circuit_) + legendRoom + 20;
        const int h = LineExtentY(circuit_) + 30;
        const double scale = std::min({1.0, (width() - 8) / static_cast<double>(w),
                                       (height() - 8) / static_cast<double>(h)});
        QPainterCanvas canvas(painter);
        drawLineScheme(canvas, circuit_, scale, {4, 4}, w - 20, calc_.currentBranch());
    }

private:
    const Linaux& circuit_;
    const Mainlineas& calc_;
};

} // namespace

TMainLin::TMainLin(Linaux& circuit, QWidget* parent) : QDialog(parent), circuit_(circuit), calc_(circuit)
{
    setObjectName("MainLin");
    setTag(this, 2301);

    cuadro_ = new QLineEdit(this);
    cuadro_->setObjectName("CuadroEdit");
    cuadro_->setMaxLength(kNameLength);
    circuito_ = new QLineEdit(this);
    circuito_->setObjectName("Circuito");
    circuito_->setMaxLength(kNameLength);
    nTramos_ = new QLineEdit(this);
    nTramos_->setObjectName("EditNTramos");
    nTramos_->setReadOnly(true);
    nTramos_->setMaximumWidth(60);
    connect(cuadro_, &QLineEdit::textEdited, this,
            [this](const QString& text) { circuit_.Cuadro.name = text.toStdString(); });
    connect(circuito_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (calc_.currentBranch() < circuit_.NRamales()) {
            circuit_.setCircuito(calc_.currentBranch(), text.toStdString());
        }
    });

    tension_ = new QLineEdit(this);
    tension_->setObjectName("Tension");
    tension_->setMaximumWidth(80);
    cosfi_ = new QLineEdit(this);
    cosfi_->setObjectName("cosfi");
    cosfi_->setMaximumWidth(60);
    connect(tension_, &QLineEdit::editingFinished, this, &TMainLin::tensionEdited);
    connect(cosfi_, &QLineEdit::editingFinished, this, &TMainLin::cosfiEdited);

    tri_ = radio("TriBtn", 2308, this);
    mono_ = radio("MonoBtn", 2309, this);
    cu_ = radio("CuBtn", 2311, this);
    al_ = radio("AlBtn", 2312, this);
    descarga_ = radio("DescargaBtn", 2314, this);
    incand_ = radio("IncandBtn", 2315, this);
    auto* supply = new QGroupBox(this);
    setTag(supply, 2306);
    auto* supplyLayout = new QGridLayout(supply);
    supplyLayout->addWidget(tagged(2307, supply), 0, 0);
    supplyLayout->addWidget(tension_, 0, 1);
    tri_->setParent(supply);
    mono_->setParent(supply);
    supplyLayout->addWidget(tri_, 1, 0);
    supplyLayout->addWidget(mono_, 1, 1);
    for (QRadioButton* rb : {tri_, mono_, cu_, al_, descarga_, incand_}) {
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                optionChosen();
            }
        });
    }

    grid_ = new QTableWidget(this);
    grid_->setObjectName("StringGrid1");
    grid_->setColumnCount(Mainlineas::kColumns);
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!loading_) {
            calc_.setCell(row + 1, column, grid_->item(row, column)->text().toStdString());
        }
    });

    labelV_ = new QLabel(this);
    labelV_->setObjectName("LabelV");
    QFont bold = labelV_->font();
    bold.setBold(true);
    labelV_->setFont(bold);

    // The buttons step through the branches and say so.
    auto* prev = prevBtn_ = button("TramoAntBtn", 7101, this);
    auto* next = nextBtn_ = button("TramoSigBtn", 7102, this);
    branchLabel_ = new QLabel(this);
    branchLabel_->setObjectName("LabelRamal");
    QFont branchFont = branchLabel_->font();
    branchFont.setBold(true);
    branchLabel_->setFont(branchFont);
    verdict_ = new QLabel(this);
    verdict_->setObjectName("LabelVeredicto");
    verdict_->setFont(branchFont);
    scheme_ = new BranchScheme(circuit_, calc_, this);
    calcBtn_ = button("CalcBtn", 2318, this);
    calcSecBtn_ = button("CalcSecBtn", 2319, this);
    auto* exit = button("SalirBtn", 2320, this);
    // Enter in a field runs the calculation, never a move to another branch.
    for (QPushButton* b : {prev, next, exit}) {
        b->setAutoDefault(false);
    }
    calcBtn_->setDefault(true);
    calcSecBtn_->setDefault(true);
    connect(prev, &QPushButton::clicked, this, &TMainLin::TramoAntBtnClick);
    connect(next, &QPushButton::clicked, this, &TMainLin::TramoSigBtnClick);
    connect(calcBtn_, &QPushButton::clicked, this, &TMainLin::CalcBtnClick);
    connect(calcSecBtn_, &QPushButton::clicked, this, &TMainLin::CalcSecBtnClick);
    connect(exit, &QPushButton::clicked, this, &TMainLin::SalirBtnClick);

    auto* names = new QGridLayout;
    names->addWidget(tagged(2304, this), 0, 0);
    names->addWidget(cuadro_, 0, 1);
    names->addWidget(tagged(2305, this), 0, 2);
    names->addWidget(circuito_, 0, 3);
    names->addWidget(tagged(2302, this), 0, 4);
    names->addWidget(nTramos_, 0, 5);
    names->setColumnStretch(1, 1);
    names->setColumnStretch(3, 2);

    auto* cos = new QHBoxLayout;
    cos->addWidget(tagged(2303, this));
    cos->addWidget(cosfi_);
    auto* options = new QHBoxLayout;
    options->addWidget(supply);
    options->addWidget(pair(2310, cu_, al_, this));
    options->addWidget(pair(2313, descarga_, incand_, this));
    options->addLayout(cos);
    options->addStretch(1);

    auto* drop = new QHBoxLayout;
    drop->addWidget(tagged(2322, this));
    drop->addWidget(labelV_);
    drop->addSpacing(16);
    drop->addWidget(verdict_);
    drop->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(prev);
    buttons->addWidget(branchLabel_);
    buttons->addWidget(next);
    buttons->addStretch(1);
    buttons->addWidget(calcBtn_);
    buttons->addWidget(calcSecBtn_);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(options);
    auto* table = new QHBoxLayout;
    table->addWidget(grid_, 3);
    table->addWidget(scheme_, 2);
    layout->addLayout(table, 1);
    layout->addLayout(drop);
    layout->addLayout(buttons);
    resize(980, 560);
}

void TMainLin::load()
{
    TranslateControls(this);
    QStringList headers;
    for (int c = 0; c < Mainlineas::kColumns; ++c) {
        headers << Text(2323 + c);
    }
    grid_->setHorizontalHeaderLabels(headers);
    const QFontMetrics metrics(grid_->horizontalHeader()->font());
    for (int c = 0; c < Mainlineas::kColumns; ++c) {
        grid_->setColumnWidth(
            c, std::max(Mainlineas::kColumnWidth[c], metrics.horizontalAdvance(headers[c]) + 16));
    }
    calc_.show();
    refresh();
}

void TMainLin::refresh()
{
    loading_ = true;
    const LineParams& p = circuit_.Params;
    (p.Trifasico ? tri_ : mono_)->setChecked(true);
    (p.Cable ? cu_ : al_)->setChecked(true);
    (p.Lamp ? descarga_ : incand_)->setChecked(true);
    loading_ = false;
    calc_.refresh();
    showTable();
}

void TMainLin::showTable()
{
    loading_ = true;
    const int b = calc_.currentBranch();
    const bool hasBranch = b < circuit_.NRamales();
    cuadro_->setText(QString::fromStdString(circuit_.Cuadro.name));
    circuito_->setText(hasBranch ? QString::fromStdString(circuit_.ramal(b).Circuito) : QString());
    circuito_->setEnabled(hasBranch);
    nTramos_->setText(QString::number(hasBranch ? circuit_.ramal(b).NTramos : 0));
    tension_->setText(QString::fromStdString(calc_.tensionText()));
    cosfi_->setText(QString::fromStdString(calc_.cosFiText()));
    cosfi_->setReadOnly(!circuit_.Params.Lamp); // incandescent lamps hold cos φ at 1
    calcBtn_->setVisible(!calc_.automaticMode());
    calcSecBtn_->setVisible(calc_.automaticMode());

    grid_->setRowCount(calc_.rowCount() - 1);
    for (int r = 1; r < calc_.rowCount(); ++r) {
        for (int c = 0; c < Mainlineas::kColumns; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(calc_.cell(r, c)));
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setBackground(grid_->palette().button());
            }
            grid_->setItem(r - 1, c, item);
        }
    }
    labelV_->setText(QString::fromStdString(calc_.finalDrop()));
    const int branches = circuit_.NRamales();
    branchLabel_->setText(hasBranch ? Text(7103).arg(b + 1).arg(branches) : QString());
    prevBtn_->setEnabled(b > 0);
    nextBtn_->setEnabled(b + 1 < branches);
    if (hasBranch) {
        const QString percent = QString::fromStdString(FormatNumber(circuit_.Params.MaxcaidaV * 100, 2,
                                                                    InterfaceLanguage()));
        const bool meets = calc_.branchMeets();
        verdict_->setText(Text(meets ? 7104 : 7105).arg(percent));
        verdict_->setStyleSheet(meets ? QStringLiteral("color: #006400;") : QStringLiteral("color: #c00000;"));
    } else {
        verdict_->clear();
    }
    scheme_->update();
    loading_ = false;
}

void TMainLin::tensionEdited()
{
    if (loading_) {
        return;
    }
    std::string message;
    if (!calc_.setTension(tension_->text().toStdString(), &message)) {
        PromptService::ask(kCompanyShortName, QString::fromStdString(message));
        tension_->setText(QString::fromStdString(calc_.tensionText()));
    }
}

void TMainLin::cosfiEdited()
{
    if (loading_) {
        return;
    }
    std::string message;
    if (!calc_.setCosFi(cosfi_->text().toStdString(), &message)) {
        PromptService::ask(kCompanyShortName, QString::fromStdString(message));
    }
    cosfi_->setText(QString::fromStdString(calc_.cosFiText()));
}

void TMainLin::optionChosen()
{
    if (loading_) {
        return;
    }
    calc_.setThreePhase(tri_->isChecked());
    calc_.setCopper(cu_->isChecked());
    calc_.setDischarge(descarga_->isChecked());
    showTable();
}

void TMainLin::TramoAntBtnClick()
{
    calc_.setBranch(calc_.currentBranch() - 1);
    showTable();
}

void TMainLin::TramoSigBtnClick()
{
    calc_.setBranch(calc_.currentBranch() + 1);
    showTable();
}

void TMainLin::CalcBtnClick()
{
    tensionEdited();
    cosfiEdited();
    calc_.calculateButton();
    showTable();
}

void TMainLin::CalcSecBtnClick()
{
    tensionEdited();
    cosfiEdited();
    calc_.sectionsButton();
    showTable();
}

void TMainLin::SalirBtnClick()
{
    circuit_.Cuadro.name = cuadro_->text().toStdString();
    accept();
}

} // namespace norvak::gui
