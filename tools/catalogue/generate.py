#!/usr/bin/env python3
"""Writes the product catalogue's sources: the photometric files in photometry/
(EULUMDAT and IES, intensities from the optical models below, in cd/klm) and the
definitions file norvak.ini that norvak-catalog reads at build time.

Run it after changing a model or a luminaire; its output is committed, so the build
needs no Python. Every distribution is normalised to the light output ratio given
with its model."""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def smoothstep_cut(g, edge, soft):
    """1 well below `edge`, falling smoothly to 0 above it (a cut-off)."""
    return 1.0 / (1.0 + math.exp((g - edge) / soft))


def angle_gap(a, b):
    d = abs(a - b) % 360
    return min(d, 360 - d)


def road_optic(peak_gamma, peak_c, c_width, g_width, lobe, cutoff, upward=0.0):
    """A road optic: a broad downward base and two lobes along the road, bent
    towards the road side (C90), peaking at `peak_gamma`; little light behind
    (C270) and a cut-off towards the horizontal. Symmetric about C90-C270."""
    def f(c, g):
        s = math.sin(math.radians(c))
        side = 1 + 0.45 * s if s >= 0 else 1 + 0.7 * s
        value = 0.0
        if g < 90:
            value += math.cos(math.radians(g)) ** 0.5 * side
            for centre in (peak_c, 180 - peak_c):
                value += lobe * math.exp(-((g - peak_gamma) / g_width) ** 2
                                         - (angle_gap(c, centre) / c_width) ** 2)
            value *= smoothstep_cut(g, cutoff, 2.2)
        if upward and 90 <= g <= 150:
            value += upward * math.cos(math.radians((g - 90) * 1.5))
        return value
    return f


def lantern(c, g):
    """A post-top lantern: light spread widely sideways, some of it upwards,
    slightly more towards the four panes (C45, C135, ...)."""
    panes = 1 + 0.12 * math.cos(math.radians(4 * c))
    down = 0.55 + 0.9 * math.exp(-((g - 68) / 24) ** 2)
    if g > 90:
        down *= max(0.0, 1 - (g - 90) / 35) * 0.55
    return down * panes


def flood_symmetric(c, g):
    """A floodlight with a wide symmetric beam, measured aimed straight down."""
    return math.exp(-(g / 34) ** 2) * (1 + 0.06 * math.cos(math.radians(2 * c))) * smoothstep_cut(g, 80, 3)


def flood_asymmetric(c, g):
    """An asymmetric floodlight: its beam thrown forward (C90) to about 55 degrees,
    a sharp cut-off above and nothing behind."""
    forward = math.exp(-(angle_gap(c, 90) / 42) ** 2)
    value = 0.15 * math.cos(math.radians(min(g, 90))) + forward * math.exp(-((g - 52) / 14) ** 2)
    return value * smoothstep_cut(g, 72, 2.5) * (1.25 if 0 < c < 180 else 1.0)


def disc(c, g):
    """An amenity disc: a batwing ring of light at 58 degrees, none upwards."""
    return (0.35 * math.cos(math.radians(g)) + math.exp(-((g - 58) / 16) ** 2)) * smoothstep_cut(g, 84, 1.8)


def flux_of(f):
    """lm per unit of `f`, by the midpoint rule on a fine grid."""
    total = 0.0
    dc = math.radians(2.0)
    for ic in range(180):
        c = ic * 2.0 + 1.0
        for ig in range(720):
            g0, g1 = ig * 0.25, (ig + 1) * 0.25
            total += f(c, (g0 + g1) / 2) * dc * (math.cos(math.radians(g0)) - math.cos(math.radians(g1)))
    return total


def normalised(f, lor):
    scale = lor * 1000.0 / flux_of(f)
    return lambda c, g: f(c, g) * scale


def downward_fraction(f):
    total = up = 0.0
    for ic in range(90):
        c = ic * 4.0 + 2.0
        for ig in range(360):
            g = ig * 0.5 + 0.25
            w = math.cos(math.radians(g - 0.25)) - math.cos(math.radians(g + 0.25))
            total += f(c, g) * w
            if g > 90:
                up += f(c, g) * w
    return 100.0 * (1 - up / total)


def write_ldt(name, f, lor, isym, mc, ng, dg, body, luminous, lamp, report):
    """EULUMDAT with `mc` planes over the circle and `ng` gamma angles every `dg`."""
    dc = 360.0 / mc
    lines = ["NORVAK Lighting / photometric laboratory", "1" if isym == 1 else "3", str(isym), str(mc),
             "%g" % dc, str(ng), "%g" % dg, report, name, report, name + ".ldt", "2024-05-01 NORVAK"]
    lines += ["%g" % v for v in body]
    lines += ["%g" % v for v in luminous]
    lines += ["%.1f" % downward_fraction(f), "%.1f" % (lor * 100), "1", "0"]
    count, kind, flux, colour, rendering, watts = lamp
    lines += ["1", str(count), kind, "%g" % flux, colour, rendering, "%g" % watts]
    lines += ["0.50"] * 10
    lines += ["%g" % (i * dc) for i in range(mc)]
    lines += ["%g" % (i * dg) for i in range(ng)]
    first, last = 0, mc - 1
    if isym == 1:
        last = 0
    elif isym == 2:
        last = mc // 2
    elif isym == 3:
        first, last = 3 * mc // 4, 3 * mc // 4 + mc // 2
    elif isym == 4:
        last = mc // 4
    for k in range(first, last + 1):
        c = (k % mc) * dc
        lines += ["%.2f" % f(c, i * dg) for i in range(ng)]
    with open(os.path.join(HERE, "photometry", name + ".ldt"), "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


def write_ies(name, f, lamps, lumens, watts, size_m):
    """IES LM-63-2002, quadrant symmetry (horizontal 0 to 90), candela."""
    vertical = [i * 2.5 for i in range(37)]
    horizontal = [i * 15.0 for i in range(7)]
    klm = lamps * lumens / 1000.0
    lines = ["IESNA:LM-63-2002", "[TEST] NORVAK photometric laboratory", "[TESTLAB] NORVAK Lighting",
             "[MANUFAC] NORVAK Lighting", "[LUMCAT] " + name, "[LUMINAIRE] Foco LED floodlight",
             "[LAMP] LED module", "TILT=NONE",
             "%d %g 1 %d %d 1 2 %g %g %g" % (lamps, lumens, len(vertical), len(horizontal), *size_m),
             "1.0 1.0 %g" % watts]
    lines.append(" ".join("%g" % v for v in vertical))
    lines.append(" ".join("%g" % h for h in horizontal))
    for h in horizontal:
        lines.append(" ".join("%.1f" % (f(h, v) * klm) for v in vertical))
    with open(os.path.join(HERE, "photometry", name + ".ies"), "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


# ---- optics ------------------------------------------------------------------

LED_ROAD = {
    "vela-st": (road_optic(66, 20, 24, 9, 2.6, 79), 0.86),
    "vela-wd": (road_optic(62, 36, 30, 10, 2.3, 80), 0.85),
    "vela-nr": (road_optic(71, 10, 16, 7, 3.2, 81), 0.87),
}


def main():
    os.makedirs(os.path.join(HERE, "photometry"), exist_ok=True)
    for name, (model, lor) in LED_ROAD.items():
        write_ldt(name, normalised(model, lor), lor, 3, 72, 73, 2.5, (280, 620, 100), (200, 420, 0, 0, 0, 0),
                  (1, "LED module 4000 K", 9600, "4000 K", "70", 64), "NV-" + name.upper())
    hps = road_optic(62, 15, 28, 11, 1.6, 84, upward=0.035)
    write_ldt("astur", normalised(hps, 0.78), 0.78, 3, 24, 37, 5, (330, 720, 260), (280, 500, 60, 60, 60, 60),
              (1, "HPS tubular clear 150 W", 17500, "2000 K", "25", 170), "NV-ASTUR")
    write_ldt("villa", normalised(lantern, 0.72), 0.72, 4, 24, 37, 5, (520, 520, 900), (380, 380, 350, 350, 350, 350),
              (1, "LED module 3000 K", 5800, "3000 K", "80", 43), "NV-VILLA")
    write_ldt("foco-m", normalised(flood_asymmetric, 0.80), 0.80, 0, 36, 37, 5, (520, 460, 150), (420, 360, 0, 0, 0, 0),
              (1, "MH tubular 150 W", 14500, "4200 K", "85", 168), "NV-FOCO-M")
    write_ldt("disco", normalised(disc, 0.82), 0.82, 1, 1, 91, 1, (600, 0, 150), (540, 0, 0, 0, 0, 0),
              (1, "LED module 3000 K", 3500, "3000 K", "80", 26), "NV-DISCO")
    write_ies("foco-l", normalised(flood_symmetric, 0.88), 1, 23000, 160, (0.36, 0.42, 0.0))
    write_definitions()


# ---- lamps and luminaires ---------------------------------------------------------

LANGS = ("", "_EN", "_CA", "_FR")

# IdLAMP: (type per language, W, klm per lamp, description per language, ILCOS, K, Ra,
#          colour rendering group, cap)
HPS = ("VSAP", "HPS", "VSAP", "SHP")
MH = ("HM", "MH", "HM", "IM")
LED = ("LED", "LED", "LED", "LED")
LAMPS = {
    1: (HPS, 70, 6.6, "Sodio alta presión tubular clara", "ST-70-E27", 2000, 25, "4", "E27"),
    2: (HPS, 100, 10.7, "Sodio alta presión tubular clara", "ST-100-E40", 2000, 25, "4", "E40"),
    3: (HPS, 150, 17.5, "Sodio alta presión tubular clara", "ST-150-E40", 2000, 25, "4", "E40"),
    4: (HPS, 250, 33.2, "Sodio alta presión tubular clara", "ST-250-E40", 2000, 25, "4", "E40"),
    5: (MH, 70, 6.6, "Halogenuros metálicos cerámicos tubular", "MT-70-G12", 3000, 87, "1B", "G12"),
    6: (MH, 150, 14.5, "Halogenuros metálicos cerámicos tubular", "MT-150-E40", 4200, 85, "1B", "E40"),
    10: (LED, 24, 3.5, "Módulo LED 3000 K", "LM-24-830", 3000, 80, "1B", "-"),
    11: (LED, 40, 6.4, "Módulo LED 4000 K", "LM-40-740", 4000, 70, "2A", "-"),
    12: (LED, 60, 9.6, "Módulo LED 4000 K", "LM-60-740", 4000, 70, "2A", "-"),
    13: (LED, 90, 14.0, "Módulo LED 4000 K", "LM-90-740", 4000, 70, "2A", "-"),
    14: (LED, 120, 18.6, "Módulo LED 4000 K", "LM-120-740", 4000, 70, "2A", "-"),
    15: (LED, 150, 23.0, "Módulo LED 4000 K", "LM-150-740", 4000, 70, "2A", "-"),
    16: (LED, 40, 5.8, "Módulo LED 3000 K", "LM-40-830", 3000, 80, "1B", "-"),
}
LAMP_WORDS = {  # Spanish lamp descriptions in the other languages
    "Sodio alta presión tubular clara": ("High-pressure sodium, clear tubular", "Sodi alta pressió tubular clara",
                                         "Sodium haute pression tubulaire claire"),
    "Halogenuros metálicos cerámicos tubular": ("Ceramic metal halide, tubular", "Halogenurs metàl·lics ceràmics tubular",
                                                "Iodures métalliques céramiques tubulaire"),
    "Módulo LED 3000 K": ("LED module 3000 K", "Mòdul LED 3000 K", "Module LED 3000 K"),
    "Módulo LED 4000 K": ("LED module 4000 K", "Mòdul LED 4000 K", "Module LED 4000 K"),
}

FAMILIES = {
    "vela": (("Vial LED Vela", "Vela LED road", "Viari LED Vela", "Routier LED Vela"), "vial",
             ("Luminaria vial LED de aluminio inyectado con vidrio plano templado: sin luz hacia el hemisferio "
              "superior y con la óptica elegida para cada calzada.\\nCuerpo IP66, IK08, con driver programable "
              "y protección contra sobretensiones de 10 kV.",
              "Die-cast aluminium LED road luminaire with flat tempered glass: no light above the horizontal and "
              "an optic chosen for each carriageway.\\nIP66, IK08 body with a programmable driver and 10 kV surge "
              "protection.",
              "Luminaire routière LED en aluminium injecté avec verre plat trempé : aucune lumière vers "
              "l'hémisphère supérieur et une optique choisie pour chaque chaussée.\\nCorps IP66, IK08, driver "
              "programmable et protection contre les surtensions de 10 kV.")),
    "astur": (("Vial Sodio Astur", "Astur HPS road", "Viari Sodi Astur", "Routier sodium Astur"), "vial",
              ("Luminaria vial para lámparas de vapor de sodio de alta presión, con reflector de aluminio "
               "anodizado y cierre de vidrio curvado.\\nEquipo electromagnético incorporado; apta para la "
               "renovación de instalaciones existentes.",
               "Road luminaire for high-pressure sodium lamps with an anodised aluminium reflector and a curved "
               "glass bowl.\\nBuilt-in magnetic gear; suited to the renewal of existing installations.",
               "Luminaire routière pour lampes au sodium haute pression, réflecteur en aluminium anodisé et "
               "vasque en verre bombé.\\nAppareillage ferromagnétique intégré ; adaptée à la rénovation des "
               "installations existantes.")),
    "villa": (("Farol Villa", "Villa lantern", "Fanal Villa", "Lanterne Villa"), "farol",
              ("Farol urbano de estilo clásico sobre columna, con cubierta de fundición y cierres de "
               "policarbonato.\\nIluminación cálida para cascos históricos, plazas y paseos.",
               "Classic post-top lantern with a cast roof and polycarbonate panes.\\nWarm light for old towns, "
               "squares and promenades.",
               "Lanterne urbaine de style classique sur mât, chapeau en fonte et vitrages en "
               "polycarbonate.\\nLumière chaude pour centres historiques, places et promenades.")),
    "foco": (("Proyector Foco", "Foco floodlight", "Projector Foco", "Projecteur Foco"), "proyector",
             ("Proyector de aluminio con aletas de disipación y lira orientable.\\nPara aparcamientos, "
              "áreas logísticas, instalaciones deportivas y fachadas.",
              "Aluminium floodlight with cooling fins and an adjustable stirrup.\\nFor car parks, logistics "
              "areas, sports grounds and façades.",
              "Projecteur en aluminium à ailettes de dissipation et lyre orientable.\\nPour parkings, zones "
              "logistiques, installations sportives et façades.")),
    "disco": (("Ambiental Disco", "Disco amenity", "Ambiental Disco", "Ambiance Disco"), "disco",
              ("Luminaria ambiental de disco sobre columna, con difusor opal y distribución circular sin luz "
               "hacia el cielo.\\nPara parques, zonas peatonales y urbanizaciones.",
               "Disc amenity luminaire on a column, with an opal diffuser and a circular distribution that "
               "sends no light to the sky.\\nFor parks, pedestrian areas and residential estates.",
               "Luminaire d'ambiance à disque sur mât, diffuseur opale et distribution circulaire sans "
               "lumière vers le ciel.\\nPour parcs, zones piétonnes et lotissements.")),
}
KIND = {  # the words for the description of one luminaire
    "vela": ("Luminaria vial LED Vela", "Vela LED road luminaire", "Lluminària viària LED Vela", "Luminaire routier LED Vela"),
    "astur": ("Luminaria vial Astur", "Astur road luminaire", "Lluminària viària Astur", "Luminaire routier Astur"),
    "villa": ("Farol Villa", "Villa lantern", "Fanal Villa", "Lanterne Villa"),
    "foco": ("Proyector Foco", "Foco floodlight", "Projector Foco", "Projecteur Foco"),
    "disco": ("Luminaria ambiental Disco", "Disco amenity luminaire", "Lluminària ambiental Disco", "Luminaire d'ambiance Disco"),
}
OPTIC_WORDS = {
    "ST": ("óptica ST", "ST optic", "òptica ST", "optique ST"),
    "WD": ("óptica WD", "WD optic", "òptica WD", "optique WD"),
    "NR": ("óptica NR", "NR optic", "òptica NR", "optique NR"),
}
OPTIC_TEXT = {
    "ST": ("Óptica ST, para calles de anchura media.", "ST optic, for streets of average width.",
           "Optique ST, pour rues de largeur moyenne."),
    "WD": ("Óptica WD, de gran dispersión para calzadas anchas.", "WD optic, with a broad spread for wide carriageways.",
           "Optique WD, à grande dispersion pour chaussées larges."),
    "NR": ("Óptica NR, de largo alcance para grandes interdistancias.", "NR optic, with a long throw for wide spacings.",
           "Optique NR, à longue portée pour grands interdistances."),
}

# code: (family, photometric file, IdLAMP, POTMAX, recommended height, optic, dimensions or None)
LUMINAIRES = {
    "VL-ST-40": ("vela", "vela-st.ldt", 11, 43, 6, "ST", None),
    "VL-ST-60": ("vela", "vela-st.ldt", 12, 64, 8, "ST", None),
    "VL-ST-90": ("vela", "vela-st.ldt", 13, 96, 10, "ST", (320, 760, 110)),
    "VL-WD-40": ("vela", "vela-wd.ldt", 11, 43, 6, "WD", None),
    "VL-WD-60": ("vela", "vela-wd.ldt", 12, 64, 8, "WD", None),
    "VL-WD-90": ("vela", "vela-wd.ldt", 13, 96, 10, "WD", (320, 760, 110)),
    "VL-NR-60": ("vela", "vela-nr.ldt", 12, 64, 9, "NR", None),
    "VL-NR-120": ("vela", "vela-nr.ldt", 14, 128, 12, "NR", (320, 760, 110)),
    "AS-070": ("astur", "astur.ldt", 1, 83, 6, None, (300, 640, 240)),
    "AS-100": ("astur", "astur.ldt", 2, 115, 8, None, (300, 640, 240)),
    "AS-150": ("astur", "astur.ldt", 3, 170, 10, None, None),
    "AS-250": ("astur", "astur.ldt", 4, 275, 12, None, (360, 800, 280)),
    "FV-L40": ("villa", "villa.ldt", 16, 43, 4, None, None),
    "FV-M70": ("villa", "villa.ldt", 5, 83, 4, None, None),
    "PF-L150": ("foco", "foco-l.ies", 15, 160, 10, None, (420, 360, 110)),
    "PF-M150": ("foco", "foco-m.ldt", 6, 168, 10, None, None),
    "AD-L24": ("disco", "disco.ldt", 10, 26, 4, None, None),
    "AD-L40": ("disco", "disco.ldt", 16, 43, 5, None, None),
}


def write_definitions():
    out = ["; The product's own luminaire catalogue, written by generate.py and read by",
           "; norvak-catalog at build time. Texts without a language suffix are Spanish.", ""]
    for lamp_id, (types, watts, klm, desc, ilcos, tc, ra, group, cap) in LAMPS.items():
        out.append("[LAMP %d]" % lamp_id)
        for lang, word in zip(LANGS, types):
            out.append("TIPO%s=%s" % (lang, word))
        out += ["POTENCIA=%d" % watts, "FLUJO=%g" % klm, "DESC1=" + desc]
        for lang, word in zip(LANGS[1:], LAMP_WORDS[desc]):
            out.append("DESC1%s=%s" % (lang, word))
        out += ["ILCOS=" + ilcos, "TC=%d" % tc, "IRC=%d" % ra, "CI=" + group, "CASQUILLO=" + cap,
                "EFIC=%d" % round(klm * 1000 / watts), ""]
    for code, (family, source, lamp_id, potmax, height, optic, dims) in LUMINAIRES.items():
        names, shape, texts = FAMILIES[family]
        watts = LAMPS[lamp_id][1]
        lamp_type = LAMPS[lamp_id][0]
        out.append("[LUMI %s]" % code)
        for lang, word in zip(LANGS, names):
            out.append("FAMILIA%s=%s" % (lang, word))
        for i, lang in enumerate(LANGS):
            words = [KIND[family][i]]
            if optic:
                words.append(OPTIC_WORDS[optic][i])
            words.append("%s %d W" % (lamp_type[i], watts))
            out.append("DESC%s=%s" % (lang, ", ".join(words)))
        out += ["IdLAMP=%d" % lamp_id, "NLAMP=1", "POTMAX=%d" % potmax, "ALTURA_RECOM=%d" % height,
                "FORMA=" + shape, "FOTOMETRIA=photometry/" + source]
        if dims:
            out += ["DIMX=%d" % dims[0], "DIMY=%d" % dims[1], "DIMZ=%d" % dims[2]]
        for i, lang in enumerate(("", "_EN", "_FR")):
            text = texts[i]
            if optic:
                text = OPTIC_TEXT[optic][i] + "\\n" + text
            out.append("TEXTO%s=%s" % (lang, text))
        out.append("")
    with open(os.path.join(HERE, "norvak.ini"), "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(out))


if __name__ == "__main__":
    main()
