CREATE TABLE HostCodes (x);
PRAGMA journal_mode=WAL;
ATTACH 'other.db' AS other;
VACUUM INTO 'copy.db';
SELECT load_extension('x');
