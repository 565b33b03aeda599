-- Reference database Dbase_01.mdb, pipe-size part.
--
-- The build makes the database from two sources: the magnitude tables (one per
-- magnitude name, listing its unit symbols in list order) come from
-- data/units.tsv, and the statements below add the pipe-size table.
--
-- "Diámetros": one row per nominal pipe size, ascending, read in table order.
-- The pipe-diameter selection opens on the eleventh row (3 in).
--   DN           nominal pipe size, in (NPS); its shortest text form ("0.125",
--                "3") is what the nominal-diameter list shows and looks up
--   DE           outside diameter, in
--   Std ... Sch160  wall thickness, in, per schedule; NULL where the
--                schedule does not exist for that size
--
-- Dimensions: ASME B36.10M (welded and seamless wrought steel pipe), in inches
-- as published. The Sch10 column holds for NPS 1/8 to 12 the 10S wall of ASME
-- B36.19M (stainless steel pipe), and from NPS 14 up the B36.10M Sch 10 wall.
-- Sch30 for NPS 1/8 to 4 is the wall B36.10M lists for those sizes.

CREATE TABLE "Diámetros" (
  "DN"     REAL NOT NULL,
  "DE"     REAL,
  "Std"    REAL,
  "XS"     REAL,
  "XXS"    REAL,
  "Sch10"  REAL,
  "Sch20"  REAL,
  "Sch30"  REAL,
  "Sch40"  REAL,
  "Sch60"  REAL,
  "Sch80"  REAL,
  "Sch100" REAL,
  "Sch120" REAL,
  "Sch140" REAL,
  "Sch160" REAL
);

--                              DN     DE     Std    XS     XXS    Sch10  Sch20  Sch30  Sch40  Sch60  Sch80  Sch100 Sch120 Sch140 Sch160
INSERT INTO "Diámetros" VALUES (0.125, 0.405, 0.068, 0.095, NULL,  0.049, NULL,  0.057, 0.068, NULL,  0.095, NULL,  NULL,  NULL,  NULL);
INSERT INTO "Diámetros" VALUES (0.25,  0.54,  0.088, 0.119, NULL,  0.065, NULL,  0.073, 0.088, NULL,  0.119, NULL,  NULL,  NULL,  NULL);
INSERT INTO "Diámetros" VALUES (0.375, 0.675, 0.091, 0.126, NULL,  0.065, NULL,  0.073, 0.091, NULL,  0.126, NULL,  NULL,  NULL,  NULL);
INSERT INTO "Diámetros" VALUES (0.5,   0.84,  0.109, 0.147, 0.294, 0.083, NULL,  0.095, 0.109, NULL,  0.147, NULL,  NULL,  NULL,  0.188);
INSERT INTO "Diámetros" VALUES (0.75,  1.05,  0.113, 0.154, 0.308, 0.083, NULL,  0.095, 0.113, NULL,  0.154, NULL,  NULL,  NULL,  0.219);
INSERT INTO "Diámetros" VALUES (1,     1.315, 0.133, 0.179, 0.358, 0.109, NULL,  0.114, 0.133, NULL,  0.179, NULL,  NULL,  NULL,  0.25);
INSERT INTO "Diámetros" VALUES (1.25,  1.66,  0.14,  0.191, 0.382, 0.109, NULL,  0.117, 0.14,  NULL,  0.191, NULL,  NULL,  NULL,  0.25);
INSERT INTO "Diámetros" VALUES (1.5,   1.9,   0.145, 0.2,   0.4,   0.109, NULL,  0.125, 0.145, NULL,  0.2,   NULL,  NULL,  NULL,  0.281);
INSERT INTO "Diámetros" VALUES (2,     2.375, 0.154, 0.218, 0.436, 0.109, NULL,  0.125, 0.154, NULL,  0.218, NULL,  NULL,  NULL,  0.344);
INSERT INTO "Diámetros" VALUES (2.5,   2.875, 0.203, 0.276, 0.552, 0.12,  NULL,  0.188, 0.203, NULL,  0.276, NULL,  NULL,  NULL,  0.375);
INSERT INTO "Diámetros" VALUES (3,     3.5,   0.216, 0.3,   0.6,   0.12,  NULL,  0.188, 0.216, NULL,  0.3,   NULL,  NULL,  NULL,  0.438);
INSERT INTO "Diámetros" VALUES (3.5,   4,     0.226, 0.318, NULL,  0.12,  NULL,  0.188, 0.226, NULL,  0.318, NULL,  NULL,  NULL,  NULL);
INSERT INTO "Diámetros" VALUES (4,     4.5,   0.237, 0.337, 0.674, 0.12,  NULL,  0.188, 0.237, NULL,  0.337, NULL,  0.438, NULL,  0.531);
INSERT INTO "Diámetros" VALUES (5,     5.563, 0.258, 0.375, 0.75,  0.134, NULL,  NULL,  0.258, NULL,  0.375, NULL,  0.5,   NULL,  0.625);
INSERT INTO "Diámetros" VALUES (6,     6.625, 0.28,  0.432, 0.864, 0.134, NULL,  NULL,  0.28,  NULL,  0.432, NULL,  0.562, NULL,  0.719);
INSERT INTO "Diámetros" VALUES (8,     8.625, 0.322, 0.5,   0.875, 0.148, 0.25,  0.277, 0.322, 0.406, 0.5,   0.594, 0.719, 0.812, 0.906);
INSERT INTO "Diámetros" VALUES (10,    10.75, 0.365, 0.5,   1,     0.165, 0.25,  0.307, 0.365, 0.5,   0.594, 0.719, 0.844, 1,     1.125);
INSERT INTO "Diámetros" VALUES (12,    12.75, 0.375, 0.5,   1,     0.18,  0.25,  0.33,  0.406, 0.562, 0.688, 0.844, 1,     1.125, 1.312);
INSERT INTO "Diámetros" VALUES (14,    14,    0.375, 0.5,   NULL,  0.25,  0.312, 0.375, 0.438, 0.594, 0.75,  0.938, 1.094, 1.25,  1.406);
INSERT INTO "Diámetros" VALUES (16,    16,    0.375, 0.5,   NULL,  0.25,  0.312, 0.375, 0.5,   0.656, 0.844, 1.031, 1.219, 1.438, 1.594);
INSERT INTO "Diámetros" VALUES (18,    18,    0.375, 0.5,   NULL,  0.25,  0.312, 0.438, 0.562, 0.75,  0.938, 1.156, 1.375, 1.562, 1.781);
INSERT INTO "Diámetros" VALUES (20,    20,    0.375, 0.5,   NULL,  0.25,  0.375, 0.5,   0.594, 0.812, 1.031, 1.281, 1.5,   1.75,  1.969);
INSERT INTO "Diámetros" VALUES (22,    22,    0.375, 0.5,   NULL,  0.25,  0.375, 0.5,   NULL,  0.875, 1.125, 1.375, 1.625, 1.875, 2.125);
INSERT INTO "Diámetros" VALUES (24,    24,    0.375, 0.5,   NULL,  0.25,  0.375, 0.562, 0.688, 0.969, 1.219, 1.531, 1.812, 2.062, 2.344);
INSERT INTO "Diámetros" VALUES (26,    26,    0.375, 0.5,   NULL,  0.312, 0.5,   NULL,  NULL,  NULL,  NULL,  NULL,  NULL,  NULL,  NULL);
INSERT INTO "Diámetros" VALUES (28,    28,    0.375, 0.5,   NULL,  0.312, 0.5,   0.625, NULL,  NULL,  NULL,  NULL,  NULL,  NULL,  NULL);
INSERT INTO "Diámetros" VALUES (30,    30,    0.375, 0.5,   NULL,  0.312, 0.5,   0.625, NULL,  NULL,  NULL,  NULL,  NULL,  NULL,  NULL);
INSERT INTO "Diámetros" VALUES (32,    32,    0.375, 0.5,   NULL,  0.312, 0.5,   0.625, 0.688, NULL,  NULL,  NULL,  NULL,  NULL,  NULL);
INSERT INTO "Diámetros" VALUES (34,    34,    0.375, 0.5,   NULL,  0.312, 0.5,   0.625, 0.688, NULL,  NULL,  NULL,  NULL,  NULL,  NULL);
INSERT INTO "Diámetros" VALUES (36,    36,    0.375, 0.5,   NULL,  0.312, 0.5,   0.625, 0.75,  NULL,  NULL,  NULL,  NULL,  NULL,  NULL);
