-- Seed of the acoustic (passive layer) materials database (Acoustic.db). Created from this text
-- when the file is missing; a user's file is never replaced. Columns by position: name,
-- longitudinal velocity (m/s), shear velocity (m/s), density (kg/m^3), loss (dB/cm), loss
-- frequency (MHz), loss exponent, vendor, formula, comments, data source. An empty loss column
-- means the source gives none: copying such a row keeps the layer's loss values.
CREATE TABLE "Solids" (
  "Material" TEXT NOT NULL,
  "LongVel" REAL,
  "ShearVel" REAL,
  "Density" REAL,
  "Loss" REAL,
  "LossFreq" REAL,
  "LossExp" REAL,
  "Vendor" TEXT,
  "Formula" TEXT,
  "Comments" TEXT,
  "Source" TEXT
);
INSERT INTO "Solids" VALUES ('Fused silica', 5968, 3764, 2200, NULL, NULL, NULL, 'generic', 'SiO2', 'amorphous', 'Kino, Acoustic Waves (1987), appendix table of isotropic materials; Kaye and Laby, Tables of Physical and Chemical Constants, 2.4.1');
INSERT INTO "Solids" VALUES ('Aluminium', 6420, 3040, 2700, NULL, NULL, NULL, 'generic', 'Al', 'rolled', 'Selfridge, Approximate material properties in isotropic materials, IEEE Trans. Sonics Ultrason. SU-32 (1985) 381-394');
INSERT INTO "Solids" VALUES ('Polystyrene', 2350, 1120, 1056, NULL, NULL, NULL, 'generic', '(C8H8)n', '', 'Kaye and Laby, Tables of Physical and Chemical Constants, 2.4.1 (speed of sound in solids)');
CREATE TABLE "Liquids and gases" (
  "Material" TEXT NOT NULL,
  "LongVel" REAL,
  "ShearVel" REAL,
  "Density" REAL,
  "Loss" REAL,
  "LossFreq" REAL,
  "LossExp" REAL,
  "Vendor" TEXT,
  "Formula" TEXT,
  "Comments" TEXT,
  "Source" TEXT
);
INSERT INTO "Liquids and gases" VALUES ('Water, 20 C', 1482, 0, 998, 0.00217, 1, 2, 'generic', 'H2O', 'distilled', 'Del Grosso and Mader, J. Acoust. Soc. Am. 52 (1972) 1442 (speed); Pinkerton, Proc. Phys. Soc. B 62 (1949) 129 (alpha/f^2 = 25e-15 s^2/m)');
INSERT INTO "Liquids and gases" VALUES ('Castor oil, 20 C', 1477, 0, 969, NULL, NULL, NULL, 'generic', '', '', 'Kaye and Laby, Tables of Physical and Chemical Constants, 2.4.1 (speed of sound in liquids)');
INSERT INTO "Liquids and gases" VALUES ('Air, 20 C', 343, 0, 1.204, NULL, NULL, NULL, 'generic', '', 'dry, 101.325 kPa', 'CRC Handbook of Chemistry and Physics (speed of sound and density of dry air at 20 C)');
