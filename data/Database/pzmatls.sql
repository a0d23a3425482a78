-- Seed of the piezoelectric materials database (pzmatls.db). Created from this text when the file
-- is missing; a user's file is never replaced. Columns by position: name, longitudinal velocity
-- (m/s, stiffened thickness mode, sqrt(c33D/rho)), shear velocity (m/s, sqrt(c44E/rho)), density
-- (kg/m^3), clamped relative dielectric constant eps33S/eps0, coupling kt, tan de, tan dm (1/Qm),
-- vendor, data source (the source column is not copied into a design beyond "Data source").
CREATE TABLE "PZT ceramics" (
  "Material" TEXT NOT NULL,
  "LongVel" REAL,
  "ShearVel" REAL,
  "Density" REAL,
  "DielConst" REAL,
  "Coupling" REAL,
  "TanDe" REAL,
  "TanDm" REAL,
  "Vendor" TEXT,
  "Source" TEXT
);
INSERT INTO "PZT ceramics" VALUES ('PZT-4', 4604, 1848, 7500, 635, 0.513, 0.004, 0.002, 'generic (Navy type I)', 'Berlincourt, Curran, Jaffe, Physical Acoustics vol. I-A (1964), table of PZT constants: c33D 15.9e10, c44E 2.56e10, eps33S 635, kt 0.513, Qm 500, tan d 0.004');
INSERT INTO "PZT ceramics" VALUES ('PZT-5A', 4355, 1650, 7750, 830, 0.486, 0.02, 0.013, 'generic (Navy type II)', 'Berlincourt, Curran, Jaffe, Physical Acoustics vol. I-A (1964), table of PZT constants: c33D 14.7e10, c44E 2.11e10, eps33S 830, kt 0.486, Qm 75, tan d 0.02');
INSERT INTO "PZT ceramics" VALUES ('PZT-5H', 4575, 1751, 7500, 1470, 0.505, 0.02, 0.015, 'generic (Navy type VI)', 'Berlincourt, Curran, Jaffe, Physical Acoustics vol. I-A (1964), table of PZT constants: c33D 15.7e10, c44E 2.30e10, eps33S 1470, kt 0.505, Qm 65, tan d 0.02');
