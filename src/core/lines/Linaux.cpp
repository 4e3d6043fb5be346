#include "core/lines/Linaux.h"

#include "core/app/Control.h"
#include "core/lines/LineTexts.h"

#include <algorithm>

namespace norvak {

void LineParams::setAllowedDropPercent(double percent)
{
    MaxcaidaV = percent > 0 ? percent * 0.01 : 0.03;
}

Linaux::Linaux() : tramos_(kMaxTramos), ramales_(kMaxRamales) {}

void Linaux::reset()
{
    std::fill(tramos_.begin(), tramos_.end(), TTramo{});
    std::fill(ramales_.begin(), ramales_.end(), TRamal{});
    nt_ = 0;
    nRamales_ = 0;
    pending_ = false;
}

void Linaux::hangFromCabinet(TTramo& t) const
{
    t.D = TTramo::kSymbolSize;
    t.L = TTramo::kLength;
    t.Dir = kDirRight;
    t.Posx = Cuadro.X + Cuadro.W / 2;
    t.Posy = Cuadro.Y;
    t.Padre = TTramo::kRootParent;
    t.Hijo = {-1, 0, 0};
    t.NHijos = t.Tipo == TTramo::kLightPoint ? 1 : 0;
    t.Numero = 0;
}

bool Linaux::beginElement(Kind kind, std::string* message)
{
    int refusal = 0;
    if (pending_) {
        refusal = kind == Kind::Box ? LineText::kPendingElementBox : LineText::kPendingElement;
    } else if (nt_ >= kMaxTramos) {
        refusal = LineText::kCircuitFull;
    }
    if (refusal != 0) {
        if (message) {
            *message = TextOf(refusal);
        }
        return false;
    }
    const int n = nt_;
    TTramo t;
    t.Tipo = kind == Kind::Box ? TTramo::kBox : TTramo::kLightPoint;
    if (n > 0) {
        const TTramo& previous = tramos_[n - 1];
        t.Longitud = previous.Longitud;
        t.Seccion = previous.Seccion;
        t.Dir = previous.Dir;
        t.Potencia = kind == Kind::Box ? 0 : previous.Potencia;
        // Not attached yet: no parent, no children.
        t.Padre = TTramo::kNoParent;
        t.Hijo = {-1, 0, 0};
        t.Numero = n;
    } else {
        hangFromCabinet(t);
    }
    tramos_[n] = t;
    begun_ = kind;
    return true;
}

void Linaux::updateElement(int k, double longitud, double potencia, double seccion, int dir)
{
    TTramo& t = tramos_.at(k);
    t.Longitud = longitud;
    t.Potencia = potencia;
    t.Seccion = seccion;
    t.Dir = dir;
    t.Visitado = false;
}

void Linaux::commitElement()
{
    TTramo& t = tramos_.at(nt_);
    t.D = TTramo::kSymbolSize;
    t.L = TTramo::kLength;
    if (begun_ == Kind::Box) {
        t.Tipo = TTramo::kBox;
    }
    ++nt_;
    if (nt_ == 1) {
        t.derivePosCen();
    } else {
        pending_ = true;
    }
}

int Linaux::depth(int i) const
{
    int n = 0;
    for (; i >= 0; i = tramos_[i].Padre) {
        ++n;
    }
    return n;
}

bool Linaux::attachPending(int j, std::string* message)
{
    const int p = nt_ - 1;
    if (!pending_ || j < 0 || j >= p) {
        return false;
    }
    TTramo& target = tramos_[j];
    int refusal = 0;
    if (depth(j) >= TRamal::kMaxPositions) {
        refusal = LineText::kBranchTooLong;
    } else if (target.Tipo == TTramo::kLightPoint && target.Hijo[0] != -1) {
        refusal = LineText::kLightPointTaken;
    } else if (target.Tipo == TTramo::kBox && target.NHijos >= kMaxChildrenOfBox) {
        refusal = LineText::kBoxFull;
    }
    if (refusal != 0) {
        if (message) {
            *message = TextOf(refusal);
        }
        return false;
    }
    if (target.Tipo == TTramo::kLightPoint) {
        target.Hijo[0] = p;
        target.NHijos = 1;
    } else {
        target.Hijo[target.NHijos] = p;
        ++target.NHijos;
    }
    TTramo& t = tramos_[p];
    t.Posx = target.PosCenx;
    t.Posy = target.PosCeny;
    t.D = target.D;
    t.L = target.L;
    t.Padre = j;
    t.Hijo[0] = -1;
    t.Numero = p;
    t.derivePosCen();
    pending_ = false;
    return true;
}

bool Linaux::deleteElement(int k)
{
    if (k < 0 || k >= nt_ || !tramos_[k].isLeaf()) {
        return false;
    }
    if (const int p = tramos_[k].Padre; p >= 0) {
        // k leaves its parent's child list, the later entries moving up one place;
        // the loop below clears what is left beyond the list.
        TTramo& parent = tramos_[p];
        const auto end = parent.Hijo.begin() + parent.childCount();
        if (const auto pos = std::find(parent.Hijo.begin(), end, k); pos != end) {
            std::rotate(pos, pos + 1, end);
            --parent.NHijos;
        }
    }
    if (pending_ && k == nt_ - 1) {
        pending_ = false;
    }
    std::move(tramos_.begin() + k + 1, tramos_.begin() + nt_, tramos_.begin() + k);
    --nt_;
    for (int i = 0; i < nt_; ++i) {
        TTramo& t = tramos_[i];
        t.Numero = i;
        if (t.Padre >= k) {
            --t.Padre;
        }
        for (int c = 0; c < t.childCount(); ++c) {
            if (t.Hijo[c] >= k) {
                --t.Hijo[c];
            }
        }
        for (int c = std::max(t.NHijos, 1); c < 3; ++c) {
            t.Hijo[c] = 0;
        }
        if (t.NHijos == 0) {
            t.Hijo[0] = -1;
        }
    }
    // Deleting the root leaves at most the pending element, which takes its place.
    if (nt_ > 0 && tramos_[0].Padre == TTramo::kNoParent) {
        hangFromCabinet(tramos_[0]);
        tramos_[0].derivePosCen();
        pending_ = false;
    }
    return true;
}

void Linaux::buildBranches()
{
    nRamales_ = 0;
    for (int i = 0; i < nt_; ++i) {
        tramos_[i].Visitado = false;
        tramos_[i].PotAcum = 0;
    }
    for (int i = 0; i < nt_; ++i) {
        if (!tramos_[i].isLeaf() || tramos_[i].Padre == TTramo::kNoParent) {
            continue; // an element still pending is on no branch
        }
        TRamal& r = ramales_[nRamales_++];
        r.NTramos = 0;
        for (int e = i; e >= 0; e = tramos_[e].Padre) {
            r.T[r.NTramos++] = e;
        }
    }
    // Children have higher indexes than their parents, so one pass from the last
    // element down hands each accumulated power to the parent exactly once.
    for (int i = nt_ - 1; i >= 0; --i) {
        TTramo& t = tramos_[i];
        if (t.Padre == TTramo::kNoParent) {
            continue;
        }
        t.PotAcum += t.Potencia;
        t.Visitado = true;
        if (t.Padre >= 0) {
            tramos_[t.Padre].PotAcum += t.PotAcum;
        }
    }
}

int Linaux::maxBranchLength() const
{
    int n = 1;
    for (int b = 0; b < nRamales_; ++b) {
        n = std::max(n, ramales_[b].NTramos);
    }
    return n;
}

void Linaux::layOut()
{
    if (nt_ == 0) {
        return;
    }
    TTramo& root = tramos_[0];
    Cuadro.X = root.Posx - Cuadro.W / 2;
    Cuadro.Y = root.Posy;
    root.derivePosCen();
    // Parents come before their children, so one pass in index order places all.
    for (int i = 1; i < nt_; ++i) {
        TTramo& t = tramos_[i];
        if (t.Padre < 0) {
            continue; // pending: no place yet
        }
        t.Posx = tramos_[t.Padre].PosCenx;
        t.Posy = tramos_[t.Padre].PosCeny;
        t.derivePosCen();
    }
}

void Linaux::moveBy(int dx, int dy)
{
    Cuadro.X += dx;
    Cuadro.Y += dy;
    for (int i = 0; i < nt_; ++i) {
        TTramo& t = tramos_[i];
        if (t.Padre == TTramo::kNoParent) {
            continue;
        }
        t.Posx += dx;
        t.Posy += dy;
        t.PosCenx += dx;
        t.PosCeny += dy;
    }
}

} // namespace norvak
