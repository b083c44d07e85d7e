-- What identifies the signed NFC-e a sale's row names, written in the transaction that records
-- its number and key (nfe::DocumentDigest of the journaled document, 44 Base64 characters):
-- the document waiting in the shop folder for SEFAZ's answer is settled only when it is that
-- text, whatever certificate, CSC or QR address the checkout has since. NULL on rows recorded
-- before it was kept, and once the number is given back.

ALTER TABLE NFCE ADD CUP_NFCE_RESUMO VARCHAR(44);
