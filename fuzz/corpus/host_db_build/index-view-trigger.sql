CREATE TABLE HostCodes (nHostID INTEGER NOT NULL DEFAULT 0, nBankID INTEGER NOT NULL DEFAULT 0,
  lCommandID INTEGER NOT NULL, strHostCode TEXT NOT NULL DEFAULT '', strMiscCode TEXT, strMiscCode1 TEXT,
  strMiscCode2 TEXT, strTransferCode TEXT DEFAULT '00', strDescription TEXT, nAcctOrHold INTEGER, bRemoved BOOLEAN);
CREATE INDEX ByBank ON HostCodes (nBankID, nHostID);
CREATE VIEW Codes AS SELECT lCommandID, strHostCode FROM HostCodes;
CREATE TRIGGER Stamp AFTER INSERT ON HostCodes BEGIN UPDATE HostCodes SET nAcctOrHold = 0 WHERE rowid = new.rowid; END;
INSERT INTO HostCodes (lCommandID, strHostCode, strDescription) VALUES (-1, '0001', 'Sign-On');
UPDATE HostCodes SET strMiscCode = '01';
DELETE FROM HostCodes WHERE lCommandID = 99;
