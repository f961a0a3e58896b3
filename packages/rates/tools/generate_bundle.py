#!/usr/bin/env python3
"""Generates the rates package's resource bundle (resources/KTForex_KTForex.bundle).

Run once when the currency data should change; its output is committed as data:
    python3 packages/rates/tools/generate_bundle.py

Needs (only to run this script, not to build or test):
  - g++, pkg-config and libicu-dev: builds icu_currency_dump.cpp, which prints CLDR's currency names,
    signs and region/currency map as ICU holds them;
  - iso-flags-svg: the flag pictures (/usr/share/iso-flags-svg/country-4x3);
  - librsvg2-bin: rsvg-convert renders the flags (and the digital currencies' signs) to PNG;
  - fonts-inter: the font of the digital currencies' signs.

Sources of each resource:
  - names, signs, countries and the region map: ICU/CLDR;
  - sub-units, bank notes and coins: the table below (CLDR holds none of them);
  - backup rates: the table below (USD based, mid-2024 levels), with an old download date so the
    rate service replaces them at its first chance.
"""

import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BUNDLE = os.path.normpath(os.path.join(HERE, "..", "resources", "KTForex_KTForex.bundle"))
FLAGS = "/usr/share/iso-flags-svg/country-4x3"
FLAG_WIDTH, FLAG_HEIGHT = 64, 48  # 32x24 points at 2x

# Kept in step with KTCurrencyManager::supportedCurrencyCodes().
SUPPORTED = """AED AFN ALL AMD ANG AOA ARS AUD AWG AZN BAM BBD BDT BGN BHD BIF BMD BND BOB BRL BSD BTN BWP BZD
CAD CDF CHF CLF CLP CNY COP CUP CVE CZK DJF DKK DOP DZD EGP ERN ETB EUR FJD GBP GEL GHS GIP GMD GNF GTQ GYD HKD
HNL HRK HTG HUF IDR ILS INR IQD IRR ISK JMD JOD JPY KES KGS KHR KMF KPW KRW KWD KYD KZT LAK LBP LKR LRD LSL LYD
MAD MDL MGA MKD MMK MOP MUR MVR MWK MXN MYR MZN NAD NGN NOK NPR NZD OMR PAB PEN PGK PHP PKR PLN PYG QAR RON RSD
RUB RWF SAR SCR SDG SEK SGD SLL SOS SRD SZL THB TJS TMT TND TOP TRY TTD TWD TZS UAH UGX USD UYU UZS VND XAF XCD
XOF XPF YER ZAR ZMW CNH MRU MNT WST VUV FKP XDR SHP SYP BTC ETH LTC""".split()
DIGITAL = ["BTC", "ETH", "LTC"]

# Dates of the currency map: "now" for the countries of a currency, "past" for currencies that
# left circulation lately (HRK, SLL).
NOW_MS = 1767225600000  # 2026-01-01
PAST_MS = 1654041600000  # 2022-06-01

# Hand entries for what CLDR lacks or leaves open.
HAND_NAMES = {"BTC": "Bitcoin", "ETH": "Ethereum", "LTC": "Litecoin"}
HAND_COUNTRIES = {"CNH": ["CN", "HK"], "XDR": [], "CLF": ["CL"], "BTC": [], "ETH": [], "LTC": []}
HAND_SIGNS = {  # code: (pref, official, further signs)
    "BTC": ("₿", "₿", ["BTC", "XBT"]),
    "ETH": ("Ξ", "Ξ", ["ETH"]),
    "LTC": ("Ł", "Ł", ["LTC"]),
    "CNH": ("CN¥", "¥", ["元", "CNH"]),
    "CLF": ("UF", "UF", ["CLF"]),
    "XDR": ("SDR", "SDR", ["XDR"]),
    # CLDR gives only a zero-width placeholder for the cifrão of the escudo.
    "CVE": ("CVE", "Esc", ["CVE"]),
}
# The region whose flag shows a currency used in several places, and who is listed first.
PRIMARY_REGION = {"EUR": "DE", "XAF": "CM", "XOF": "SN", "XCD": "KN", "XPF": "PF", "ANG": "CW",
                  "CNH": "CN", "CLF": "CL", "USD": "US", "AUD": "AU", "NZD": "NZ", "CHF": "CH",
                  "DKK": "DK", "NOK": "NO", "INR": "IN", "ZAR": "ZA", "GBP": "GB", "ILS": "IL",
                  "MAD": "MA", "XDR": None}
# Flags that are not a region's: the EU flag for the euro, the UN flag for the IMF's unit; the
# digital currencies get their sign rendered on a disc in their usual colour.
SPECIAL_FLAGS = {"EUR": ("EU", "eu.svg"), "XDR": ("XDR", "_united_nations.svg")}
DIGITAL_BADGES = {"BTC": ("₿", "#F7931A"), "ETH": ("Ξ", "#627EEA"), "LTC": ("Ł", "#345D9D")}

SF_SYMBOLS = {
    "dollarsign": "USD CAD HKD NZD SGD TWD BBD BMD BND BSD BZD FJD GYD JMD KYD LRD NAD SRD TTD XCD SBD TOP WST",
    "australiandollarsign": "AUD",
    "eurosign": "EUR",
    "sterlingsign": "GBP GIP FKP SHP",
    "yensign": "JPY",
    "chineseyuanrenminbisign": "CNY CNH",
    "francsign": "CHF XAF XOF XPF CDF BIF DJF GNF KMF RWF",
    "florinsign": "ANG AWG",
    "turkishlirasign": "TRY",
    "rublesign": "RUB",
    "dongsign": "VND",
    "indianrupeesign": "INR",
    "rupeesign": "PKR LKR NPR MUR SCR",
    "tengesign": "KZT",
    "kipsign": "LAK",
    "wonsign": "KRW KPW",
    "hryvniasign": "UAH",
    "nairasign": "NGN",
    "guaranisign": "PYG",
    "cedisign": "GHS",
    "tugriksign": "MNT",
    "shekelsign": "ILS",
    "manatsign": "AZN TMT",
    "bahtsign": "THB",
    "larisign": "GEL",
    "bitcoinsign": "BTC",
    "brazilianrealsign": "BRL",
    "peruviansolessign": "PEN",
    "polishzlotysign": "PLN",
    "norwegiankronesign": "NOK",
    "swedishkronasign": "SEK",
    "danishkronesign": "DKK",
    "malaysianringgitsign": "MYR",
    "indonesianrupiahsign": "IDR",
    "pesosign": "ARS CLP COP CUP DOP MXN PHP UYU",
}

# Sub-unit (name, sign, parts per unit), then bank notes (frequent | rare) and coins (frequent |
# rare) in whole units of the currency. Denominations in circulation, as commonly issued.
DENOMINATIONS = """
AED fils,,100 | 5 10 20 50 100 200 | 500 1000 | 0.25 0.5 1 | 0.01 0.05 0.1
AFN pul,,100 | 10 20 50 100 500 1000 | 1 2 5 | 1 2 5 |
ALL qindarka,,100 | 200 500 1000 2000 5000 | 10000 | 5 10 20 50 100 | 1
AMD luma,,100 | 1000 2000 5000 10000 20000 | 50000 100000 | 10 20 50 100 200 500 |
ANG cent,¢,100 | 10 25 50 100 | 200 | 0.01 0.05 0.1 0.25 1 5 | 0.5 2.5
AOA cêntimo,,100 | 200 500 1000 2000 5000 | 50 100 | 1 5 10 20 | 0.5
ARS centavo,,100 | 100 200 500 1000 2000 10000 | 10 20 50 20000 | 1 2 5 10 | 0.25 0.5
AUD cent,c,100 | 5 10 20 50 100 | | 0.05 0.1 0.2 0.5 1 2 |
AWG cent,¢,100 | 10 25 50 100 200 | | 0.05 0.1 0.25 0.5 1 5 |
AZN qəpik,,100 | 1 5 10 20 50 100 | 200 | 0.01 0.03 0.05 0.1 0.2 0.5 |
BAM fening,,100 | 10 20 50 100 200 | | 0.05 0.1 0.2 0.5 1 2 5 |
BBD cent,¢,100 | 2 5 10 20 50 100 | | 0.05 0.1 0.25 1 |
BDT poisha,,100 | 10 20 50 100 500 1000 | 2 5 200 | 1 2 5 |
BGN stotinka,,100 | 5 10 20 50 100 | 2 | 0.01 0.02 0.05 0.1 0.2 0.5 1 2 |
BHD fils,,1000 | 0.5 1 5 10 20 | | 0.005 0.01 0.025 0.05 0.1 |
BIF centime,,100 | 500 1000 2000 5000 10000 | 100 | 1 5 10 50 |
BMD cent,¢,100 | 2 5 10 20 50 100 | | 0.01 0.05 0.1 0.25 1 |
BND sen,,100 | 1 5 10 50 100 | 500 1000 10000 | 0.01 0.05 0.1 0.2 0.5 |
BOB centavo,,100 | 10 20 50 100 200 | | 0.1 0.2 0.5 1 2 5 |
BRL centavo,,100 | 2 5 10 20 50 100 | 200 | 0.05 0.1 0.25 0.5 1 | 0.01
BSD cent,¢,100 | 1 5 10 20 50 100 | 3 | 0.01 0.05 0.1 0.25 |
BTN chhertum,,100 | 1 5 10 20 50 100 500 | 1000 | 0.2 0.25 0.5 1 |
BWP thebe,,100 | 10 20 50 100 200 | | 0.1 0.25 0.5 1 2 5 |
BZD cent,¢,100 | 2 5 10 20 50 100 | | 0.01 0.05 0.1 0.25 0.5 1 |
CAD cent,¢,100 | 5 10 20 50 100 | | 0.05 0.1 0.25 1 2 | 0.5
CDF centime,,100 | 500 1000 5000 10000 20000 | 50 100 200 | |
CHF Rappen,Rp.,100 | 10 20 50 100 200 | 1000 | 0.05 0.1 0.2 0.5 1 2 5 |
CLF -,,0 | | | |
CLP centavo,,100 | 1000 2000 5000 10000 20000 | | 10 50 100 500 | 1 5
CNY jiao,角,10;fen,分,100 | 1 5 10 20 50 100 | | 0.1 0.5 1 |
COP centavo,,100 | 2000 5000 10000 20000 50000 100000 | 1000 | 50 100 200 500 1000 |
CUP centavo,,100 | 1 3 5 10 20 50 100 | 200 500 1000 | 0.01 0.05 0.2 1 3 |
CVE centavo,,100 | 200 500 1000 2000 5000 | | 1 5 10 20 50 100 |
CZK haléř,,100 | 100 200 500 1000 2000 | 5000 | 1 2 5 10 20 50 |
DJF centime,,100 | 1000 2000 5000 10000 | | 1 2 5 10 20 50 100 250 500 |
DKK øre,,100 | 50 100 200 500 1000 | | 0.5 1 2 5 10 20 |
DOP centavo,,100 | 50 100 200 500 1000 2000 | | 1 5 10 25 |
DZD santeem,,100 | 200 500 1000 2000 | 100 | 5 10 20 50 100 200 |
EGP piastre,PT,100 | 5 10 20 50 100 200 | | 0.25 0.5 1 |
ERN cent,,100 | 5 10 20 50 100 | 1 | 0.01 0.05 0.1 0.25 0.5 1 |
ETB santim,,100 | 10 50 100 200 | 5 | 0.05 0.1 0.25 0.5 1 |
EUR cent,c,100 | 5 10 20 50 100 | 200 500 | 0.01 0.02 0.05 0.1 0.2 0.5 1 2 |
FJD cent,¢,100 | 5 10 20 50 100 | 7 | 0.05 0.1 0.2 0.5 1 2 |
GBP penny,p,100 | 5 10 20 50 | | 0.01 0.02 0.05 0.1 0.2 0.5 1 2 |
GEL tetri,,100 | 5 10 20 50 100 | 200 | 0.05 0.1 0.2 0.5 1 2 |
GHS pesewa,Gp,100 | 1 2 5 10 20 50 100 200 | | 0.1 0.2 0.5 1 2 | 0.01 0.05
GIP penny,p,100 | 5 10 20 50 100 | | 0.01 0.02 0.05 0.1 0.2 0.5 1 2 |
GMD butut,,100 | 5 10 20 50 100 200 | | 1 | 0.25 0.5
GNF centime,,100 | 1000 2000 5000 10000 20000 | 500 | |
GTQ centavo,,100 | 5 10 20 50 100 200 | 1 | 0.05 0.1 0.25 1 | 0.01 0.5
GYD cent,,100 | 20 100 500 1000 5000 | | 1 5 10 |
HKD cent,¢,100 | 20 50 100 500 1000 | 10 | 0.1 0.2 0.5 1 2 5 10 |
HNL centavo,,100 | 1 2 5 10 20 50 100 500 | 200 | 0.1 0.2 0.5 | 0.05
HRK lipa,lp,100 | 10 20 50 100 200 | 500 1000 | 0.1 0.2 0.5 1 2 5 | 0.01 0.02 0.05
HTG centime,,100 | 10 25 50 100 250 500 1000 | | 1 5 | 0.05 0.1 0.2 0.5
HUF fillér,,100 | 500 1000 2000 5000 10000 20000 | | 5 10 20 50 100 200 |
IDR sen,,100 | 1000 2000 5000 10000 20000 50000 100000 | | 100 200 500 1000 | 50
ILS agora,,100 | 20 50 100 200 | | 0.1 0.5 1 2 5 10 |
INR paisa,,100 | 10 20 50 100 200 500 | | 1 2 5 10 20 | 0.5
IQD fils,,1000 | 250 500 1000 5000 10000 25000 50000 | | |
IRR dinar,,100 | 50000 100000 200000 500000 1000000 | 10000 20000 | 1000 2000 5000 |
ISK eyrir,,100 | 500 1000 2000 5000 10000 | | 1 5 10 50 100 |
JMD cent,¢,100 | 50 100 500 1000 2000 5000 | | 1 5 10 20 |
JOD piastre,,100 | 1 5 10 20 50 | | 0.05 0.1 0.25 0.5 1 | 0.01
JPY sen,,100 | 1000 5000 10000 | 2000 | 1 5 10 50 100 500 |
KES cent,,100 | 50 100 200 500 1000 | | 1 5 10 20 | 0.5
KGS tyiyn,,100 | 20 50 100 200 500 1000 5000 | | 1 3 5 10 |
KHR sen,,100 | 100 500 1000 2000 5000 10000 20000 50000 | 100000 | | 50 100 200 500
KMF centime,,100 | 500 1000 2000 5000 10000 | | 25 50 100 |
KPW chon,,100 | 500 1000 2000 5000 | 200 | 10 50 100 |
KRW jeon,,100 | 1000 5000 10000 50000 | | 10 50 100 500 | 1 5
KWD fils,,1000 | 0.25 0.5 1 5 10 20 | | 0.005 0.01 0.02 0.05 0.1 |
KYD cent,¢,100 | 1 5 10 25 50 100 | | 0.01 0.05 0.1 0.25 |
KZT tıyn,,100 | 500 1000 2000 5000 10000 20000 | | 1 2 5 10 20 50 100 200 |
LAK att,,100 | 1000 2000 5000 10000 20000 50000 100000 | 500 | |
LBP piastre,,100 | 1000 5000 10000 20000 50000 100000 | | 250 500 |
LKR cent,,100 | 20 50 100 500 1000 5000 | | 1 2 5 10 |
LRD cent,,100 | 5 10 20 50 100 500 | | 5 10 |
LSL sente,,100 | 10 20 50 100 200 | | 0.1 0.2 0.5 1 2 5 |
LYD dirham,,1000 | 1 5 10 20 50 | | 0.05 0.1 0.25 0.5 |
MAD santim,,100 | 20 50 100 200 | | 0.1 0.2 0.5 1 2 5 10 |
MDL ban,,100 | 1 5 10 20 50 100 200 | 500 1000 | 0.1 0.25 0.5 1 5 10 |
MGA iraimbilanja,,5 | 100 200 500 1000 2000 5000 10000 20000 | | 10 20 50 |
MKD deni,,100 | 10 50 100 200 500 1000 2000 | 5000 | 1 2 5 10 50 |
MMK pya,,100 | 50 100 200 500 1000 5000 10000 | | 1 5 10 50 100 |
MOP avo,,100 | 10 20 50 100 500 1000 | | 0.1 0.2 0.5 1 2 5 10 |
MUR cent,,100 | 25 50 100 200 500 1000 2000 | | 0.05 0.2 0.5 1 5 10 20 |
MVR laari,,100 | 10 20 50 100 500 1000 | 5 | 0.01 0.05 0.1 0.25 0.5 1 2 |
MWK tambala,,100 | 20 50 100 200 500 1000 2000 5000 | | 1 5 10 |
MXN centavo,¢,100 | 20 50 100 200 500 1000 | | 0.5 1 2 5 10 20 | 0.1 0.2
MYR sen,,100 | 1 5 10 20 50 100 | | 0.05 0.1 0.2 0.5 |
MZN centavo,,100 | 20 50 100 200 500 1000 | | 0.5 1 2 5 10 | 0.01 0.05 0.1 0.2
NAD cent,c,100 | 10 20 30 50 100 200 | | 0.1 0.5 1 5 10 |
NGN kobo,k,100 | 100 200 500 1000 | 5 10 20 50 | | 0.5 1 2
NOK øre,,100 | 50 100 200 500 1000 | | 1 5 10 20 |
NPR paisa,,100 | 5 10 20 50 100 500 1000 | | 1 2 5 10 |
NZD cent,c,100 | 5 10 20 50 100 | | 0.1 0.2 0.5 1 2 |
OMR baisa,,1000 | 0.1 0.5 1 5 10 20 50 | | 0.005 0.01 0.025 0.05 0.1 |
PAB centésimo,,100 | 1 5 10 20 50 100 | | 0.01 0.05 0.1 0.25 0.5 1 |
PEN céntimo,,100 | 10 20 50 100 200 | | 0.1 0.2 0.5 1 2 5 |
PGK toea,,100 | 2 5 10 20 50 100 | | 0.1 0.2 0.5 1 |
PHP sentimo,,100 | 20 50 100 200 500 1000 | | 0.25 1 5 10 20 | 0.01 0.05
PKR paisa,,100 | 10 20 50 100 500 1000 5000 | 75 | 1 2 5 10 |
PLN grosz,gr,100 | 10 20 50 100 200 | 500 | 0.01 0.02 0.05 0.1 0.2 0.5 1 2 5 |
PYG céntimo,,100 | 2000 5000 10000 20000 50000 100000 | | 50 100 500 1000 |
QAR dirham,,100 | 1 5 10 50 100 500 | 200 | 0.25 0.5 1 | 0.01 0.05 0.1
RON ban,,100 | 1 5 10 50 100 200 | 500 | 0.01 0.05 0.1 0.5 |
RSD para,,100 | 10 20 50 100 200 500 1000 2000 | 5000 | 1 2 5 10 20 |
RUB kopek,коп.,100 | 50 100 200 500 1000 2000 5000 | 10 | 1 2 5 10 | 0.01 0.05 0.1 0.5
RWF centime,,100 | 500 1000 2000 5000 | | 10 20 50 100 | 1 5
SAR halala,,100 | 5 10 50 100 500 | 1 20 200 | 0.25 0.5 1 2 | 0.01 0.05 0.1
SCR cent,,100 | 25 50 100 500 | | 0.25 1 5 10 20 | 0.01 0.05 0.1
SDG qirsh,,100 | 50 100 200 500 1000 | 5 10 20 | 1 2 5 10 |
SEK öre,,100 | 20 50 100 200 500 1000 | | 1 2 5 10 |
SGD cent,¢,100 | 2 5 10 50 100 1000 | 10000 | 0.05 0.1 0.2 0.5 1 |
SLL cent,,100 | 1000 2000 5000 10000 | | 50 100 500 |
SOS senti,,100 | 1000 | 50 100 500 | |
SRD cent,,100 | 5 10 20 50 100 200 | | 0.01 0.05 0.1 0.25 1 |
SZL cent,,100 | 10 20 50 100 200 | | 0.1 0.2 0.5 1 2 5 |
THB satang,,100 | 20 50 100 500 1000 | | 0.25 0.5 1 2 5 10 |
TJS diram,,100 | 1 3 5 10 20 50 100 200 500 | | 0.1 0.2 0.5 1 3 5 |
TMT tenge,,100 | 1 5 10 20 50 100 | | 0.01 0.02 0.05 0.1 0.2 0.5 1 2 |
TND millime,,1000 | 10 20 50 | 5 | 0.1 0.2 0.5 1 2 5 | 0.01 0.02 0.05
TOP seniti,,100 | 2 5 10 20 50 100 | | 0.1 0.2 0.5 1 |
TRY kuruş,kr,100 | 5 10 20 50 100 200 | | 0.05 0.1 0.25 0.5 1 | 0.01
TTD cent,¢,100 | 1 5 10 20 50 100 | | 0.01 0.05 0.1 0.25 |
TWD cent,,100 | 100 500 1000 | 200 2000 | 1 5 10 50 | 0.5 20
TZS senti,,100 | 500 1000 2000 5000 10000 | | 50 100 200 500 |
UAH kopiyka,коп.,100 | 20 50 100 200 500 1000 | 1 2 5 10 | 0.1 0.5 1 2 5 10 |
UGX cent,,100 | 1000 2000 5000 10000 20000 50000 | | 100 200 500 1000 | 50
USD cent,¢,100 | 1 5 10 20 50 100 | 2 | 0.01 0.05 0.1 0.25 | 0.5 1
UYU centésimo,,100 | 20 50 100 200 500 1000 2000 | | 1 2 5 10 50 |
UZS tiyin,,100 | 2000 5000 10000 50000 100000 200000 | 1000 | 500 1000 | 50 100 200
VND hào,,10 | 10000 20000 50000 100000 200000 500000 | 1000 2000 5000 | | 200 500 1000 2000 5000
XAF centime,,100 | 500 1000 2000 5000 10000 | | 1 2 5 10 25 50 100 500 |
XCD cent,¢,100 | 5 10 20 50 100 | | 0.05 0.1 0.25 1 2 | 0.01 0.02
XOF centime,,100 | 500 1000 2000 5000 10000 | | 5 10 25 50 100 200 250 500 | 1
XPF centime,,100 | 500 1000 5000 10000 | | 1 2 5 10 20 50 100 |
YER fils,,100 | 100 200 250 500 1000 | 50 | 1 5 10 20 |
ZAR cent,c,100 | 10 20 50 100 200 | | 0.1 0.2 0.5 1 2 5 |
ZMW ngwee,,100 | 2 5 10 20 50 100 | 500 | 0.05 0.1 0.5 1 |
CNH jiao,角,10;fen,分,100 | 1 5 10 20 50 100 | | 0.1 0.5 1 |
MRU khoums,,5 | 50 100 200 500 1000 | | 1 2 5 10 20 | 0.2
MNT möngö,,100 | 1000 5000 10000 20000 | 1 5 10 20 50 100 500 | 20 50 100 200 500 |
WST sene,,100 | 5 10 20 50 100 | | 0.1 0.2 0.5 1 2 |
VUV -,,0 | 200 500 1000 2000 5000 10000 | | 1 2 5 10 20 50 100 |
FKP penny,p,100 | 5 10 20 50 | | 0.01 0.02 0.05 0.1 0.2 0.5 1 2 |
XDR -,,0 | | | |
SHP penny,p,100 | 5 10 20 | | 0.01 0.02 0.05 0.1 0.2 0.5 1 2 |
SYP piastre,,100 | 500 1000 2000 5000 | 50 100 200 | 1 2 5 10 25 50 |
BTC satoshi,sat,100000000 | | | |
ETH gwei,Gwei,1000000000;wei,wei,1000000000000000000 | | | |
LTC litoshi,,100000000 | | | |
"""

# Backup rates: units per one US dollar (mid-2024 levels).
BACKUP_RATES = """
AED 3.6725 AFN 70.5 ALL 92.6 AMD 388.2 ANG 1.79 AOA 912.0 ARS 940.5 AUD 1.503 AWG 1.79 AZN 1.7
BAM 1.803 BBD 2.0 BDT 117.5 BGN 1.803 BHD 0.376 BIF 2880.0 BMD 1.0 BND 1.348 BOB 6.91 BRL 5.61
BSD 1.0 BTN 83.7 BWP 13.55 BZD 2.016 CAD 1.372 CDF 2850.0 CHF 0.884 CLF 0.0249 CLP 931.5 CNY 7.256
COP 4052.0 CUP 24.0 CVE 101.6 CZK 23.28 DJF 177.7 DKK 6.875 DOP 59.4 DZD 134.6 EGP 48.3 ERN 15.0
ETB 57.6 EUR 0.9218 FJD 2.245 GBP 0.7815 GEL 2.72 GHS 15.4 GIP 0.7815 GMD 67.8 GNF 8610.0 GTQ 7.765
GYD 209.2 HKD 7.809 HNL 24.75 HRK 6.946 HTG 132.4 HUF 365.2 IDR 16250.0 ILS 3.705 INR 83.68 IQD 1310.0
IRR 42075.0 ISK 138.3 JMD 156.8 JOD 0.7087 JPY 155.6 KES 129.3 KGS 86.4 KHR 4105.0 KMF 453.5 KPW 900.0
KRW 1381.0 KWD 0.3065 KYD 0.8333 KZT 474.6 LAK 21950.0 LBP 89550.0 LKR 302.4 LRD 194.7 LSL 18.22 LYD 4.83
MAD 9.86 MDL 17.68 MGA 4495.0 MKD 56.75 MMK 2099.0 MOP 8.046 MUR 46.52 MVR 15.42 MWK 1735.0 MXN 18.47
MYR 4.703 MZN 63.88 NAD 18.22 NGN 1545.0 NOK 10.77 NPR 133.9 NZD 1.652 OMR 0.385 PAB 1.0 PEN 3.752
PGK 3.905 PHP 58.32 PKR 278.4 PLN 3.948 PYG 7552.0 QAR 3.641 RON 4.585 RSD 107.9 RUB 88.15 RWF 1312.0
SAR 3.7505 SCR 13.62 SDG 601.0 SEK 10.58 SGD 1.351 SLL 20969.5 SOS 571.5 SRD 29.45 SZL 18.22 THB 36.52
TJS 10.68 TMT 3.5 TND 3.112 TOP 2.352 TRY 32.84 TTD 6.785 TWD 32.41 TZS 2688.0 UAH 40.82 UGX 3718.0
USD 1.0 UYU 40.21 UZS 12655.0 VND 25410.0 XAF 604.6 XCD 2.7026 XOF 604.6 XPF 110.0 YER 250.3 ZAR 18.21
ZMW 26.05 CNH 7.268 MRU 39.62 MNT 3395.0 WST 2.752 VUV 118.7 FKP 0.7815 XDR 0.7552 SHP 0.7815 SYP 13002.0
BTC 0.0000161 ETH 0.000294 LTC 0.0125
"""
# 2024-06-01 00:00:00 UTC
BACKUP_TIMESTAMP = 1717200000
REFERENCE_DATE_UNIX = 978307200


def run_icu_dump():
    with tempfile.TemporaryDirectory() as tmp:
        binary = os.path.join(tmp, "icu_currency_dump")
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "icu-uc", "icu-i18n"],
                               check=True, capture_output=True, text=True).stdout.split()
        subprocess.run(["g++", "-std=c++17", "-O1", "-o", binary, os.path.join(HERE, "icu_currency_dump.cpp")] + flags,
                       check=True)
        out = subprocess.run([binary, str(NOW_MS), str(PAST_MS)] + SUPPORTED, check=True, capture_output=True).stdout
        return json.loads(out.decode("utf-8"))


def strip_bidi(text):
    return "".join(c for c in text if c not in "\u200b\u200e\u200f\u061c")


def clean_name(name):
    # "Sierra Leonean Leone (1964—2022)": the years only tell the currency left circulation.
    return re.sub(r"\s*\(\d{4}[^)]*\)$", "", name)


def unique(items):
    seen, out = set(), []
    for item in items:
        if item and item not in seen:
            seen.add(item)
            out.append(item)
    return out


def countries_of(code, icu):
    if code in HAND_COUNTRIES:
        return list(HAND_COUNTRIES[code])
    regions = icu["regions"]
    now = sorted(r for r, info in regions.items() if code in info["now"])
    found = now or sorted(r for r, info in regions.items() if code in info["past"])
    primary = PRIMARY_REGION.get(code)
    if primary is None and code[:2] in found:
        primary = code[:2]
    if primary in found:
        found.remove(primary)
        found.insert(0, primary)
    if not found:
        sys.exit(f"no country for {code}")
    return found


def signs_of(code, icu):
    if code in HAND_SIGNS:
        pref, official, more = HAND_SIGNS[code]
        return pref, official, unique([pref, official] + more + [code])
    info = icu["currencies"][code]
    local = [strip_bidi(s) for s in info["localSymbols"].values()]
    pref = strip_bidi(info["rootSymbol"])
    official = strip_bidi(info["narrow"])
    if official == code:
        better = [s for s in local if s != code]
        if better:
            official = better[0]
    return pref, official, unique([pref, official, strip_bidi(info["enSymbol"])] + local + [code])


def amount_text(value, code, official):
    text = ("%.3f" % value).rstrip("0").rstrip(".")
    if official == code or official.isalpha() and official.isascii():
        return f"{text} {official}"
    if any("\u0600" <= c <= "\u06ff" for c in official):
        # A right-to-left sign glued to digits reads badly; the code is what prices show here too.
        return f"{text} {code}"
    return f"{official}{text}"


def coin_text(value, code, official, subunits):
    if value >= 1 or not subunits:
        return amount_text(value, code, official)
    name, sign, parts = subunits[0]
    count = value * int(parts)
    text = ("%.3f" % count).rstrip("0").rstrip(".")
    return f"{text}{sign}" if sign else f"{text} {name}"


def parse_denominations():
    table = {}
    for line in DENOMINATIONS.strip().splitlines():
        code, rest = line.split(" ", 1)
        subunit_part, notes_f, notes_r, coins_f, coins_r = [p.strip() for p in rest.split("|")]
        subunits = []
        for entry in subunit_part.split(";"):
            name, sign, parts = entry.split(",")
            if name != "-":
                subunits.append((name, sign, parts))
        nums = lambda s: [float(x) for x in s.split()]
        table[code] = (subunits, nums(notes_f), nums(notes_r), nums(coins_f), nums(coins_r))
    return table


def sf_symbol(code):
    for name, codes in SF_SYMBOLS.items():
        if code in codes.split():
            return name
    return ""


def flag_for(code, countries):
    if code in SPECIAL_FLAGS:
        return SPECIAL_FLAGS[code]
    if code in DIGITAL_BADGES:
        return code, None
    region = countries[0]
    return region.upper(), region.lower() + ".svg"


def render_flag(name, svg_name, out_dir):
    target = os.path.join(out_dir, f"{name}@2x.png")
    if svg_name is None:
        sign, colour = DIGITAL_BADGES[name]
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="640" height="480" viewBox="0 0 640 480">'
               f'<circle cx="320" cy="240" r="230" fill="{colour}"/>'
               f'<text x="320" y="330" font-family="Inter" font-weight="bold" font-size="300" fill="#FFFFFF" '
               f'text-anchor="middle">{sign}</text></svg>')
        with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
            f.write(svg)
            source = f.name
    else:
        source = os.path.join(FLAGS, svg_name)
        if not os.path.exists(source):
            sys.exit(f"no flag picture {source}")
    subprocess.run(["rsvg-convert", "-w", str(FLAG_WIDTH), "-h", str(FLAG_HEIGHT), "-f", "png", "-o", target, source],
                   check=True)
    if svg_name is None:
        os.unlink(source)


def region_map(icu):
    available = set(icu["available"])
    result = {}
    for region, info in sorted(icu["regions"].items()):
        if not info["now"]:
            continue
        parts = info["likely"].split("_")
        if len(parts) != 3 or not parts[0]:
            continue
        language, script, _ = parts
        for candidate in (f"{language}_{region}", f"{language}_{script}_{region}"):
            if candidate in available:
                result[region] = candidate
                break
        else:
            # The platform offers "en_" for every region with a currency.
            result[region] = f"en_{region}"
    return result


def write_json(path, value):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1, sort_keys=False)
        f.write("\n")


def main():
    assert len(SUPPORTED) == 153 and len(set(SUPPORTED)) == 153
    icu = run_icu_dump()
    denominations = parse_denominations()
    missing = set(SUPPORTED) - set(denominations)
    if missing:
        sys.exit(f"no denominations for {sorted(missing)}")
    rates = dict(zip(BACKUP_RATES.split()[0::2], (float(x) for x in BACKUP_RATES.split()[1::2])))
    if set(rates) != set(SUPPORTED):
        sys.exit(f"backup rates differ from the supported codes: {sorted(set(SUPPORTED) ^ set(rates))}")

    if os.path.isdir(BUNDLE):
        shutil.rmtree(BUNDLE)
    os.makedirs(BUNDLE)

    currency_list, flags = [], {}
    for code in SUPPORTED:
        name = HAND_NAMES.get(code) or clean_name(icu["currencies"][code]["name"])
        countries = countries_of(code, icu)
        pref, official, variation = signs_of(code, icu)
        flag_name, flag_svg = flag_for(code, countries) if (countries or code in SPECIAL_FLAGS or
                                                             code in DIGITAL_BADGES) else (None, None)
        flags[flag_name] = flag_svg
        currency_list.append({"code": code, "name": name, "symbol": official, "flagImageName": flag_name,
                              "sfSymbolName": sf_symbol(code), "countryCodes": countries})
        subunits, notes_f, notes_r, coins_f, coins_r = denominations[code]
        detail = {
            "name": name,
            "symbols": {"pref": pref, "official": official, "variation": variation},
            "countries": countries,
            "subunit": [{"name": n, "symbol": s, "unit": f"1/{p}"} for n, s, p in subunits],
            "banknotes": {"frequent": [amount_text(v, code, official) for v in notes_f],
                          "rare": [amount_text(v, code, official) for v in notes_r]},
            "coins": {"frequent": [coin_text(v, code, official, subunits) for v in coins_f],
                      "rare": [coin_text(v, code, official, subunits) for v in coins_r]},
            "crypto": code in DIGITAL,
        }
        write_json(os.path.join(BUNDLE, f"{code}.json"), detail)

    write_json(os.path.join(BUNDLE, "currency_data.json"), {"data": currency_list})
    write_json(os.path.join(BUNDLE, "preferred_region_data.json"), region_map(icu))
    for name, svg in sorted(flags.items()):
        render_flag(name, svg, BUNDLE)

    backup = {"timestamp": BACKUP_TIMESTAMP, "base": "USD", "rates": {c: rates[c] for c in SUPPORTED},
              "downloadedOn": float(BACKUP_TIMESTAMP - REFERENCE_DATE_UNIX)}
    assert all(math.isfinite(v) and v > 0 for v in rates.values())
    write_json(os.path.join(BUNDLE, "latest.plist"), backup)
    print(f"{BUNDLE}: {len(currency_list)} currencies, {len(flags)} flags")


if __name__ == "__main__":
    main()
