// The XML Schema of the repository index, compiled from memory at every load.
#include "index/index_reader.h"

// Format version string that this file defines next to the schema text below.
const char *const INDEX_XML_VERSION = "4.0.0";

// A raw string literal with delimiter xsd, so the quotes and parentheses inside need no escaping;
// the text must never contain the sequence that closes it. The declaration starts right after the
// opening parenthesis because an XML declaration is only allowed at the very start of a document.
// The root element needs an xmlversion attribute and nests platform, arch and distribution, with
// an id required on each platform and arch. A distribution lists its elements in a fixed order. It
// holds either an inline hcl list or an hcl-file, and it accepts any further elements laxly after
// templates.
const char INDEX_SCHEMA[] = R"xsd(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" elementFormDefault="qualified" attributeFormDefault="unqualified">
  <xs:element name="hcl">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="vend_dev" minOccurs="0" maxOccurs="unbounded">
          <xs:simpleType>
            <xs:restriction base="xs:string">
              <xs:whiteSpace value="replace"/>
              <xs:minLength value="1"/>
            </xs:restriction>
          </xs:simpleType>
        </xs:element>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
  <xs:element name="distribution">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="version">
          <xs:simpleType>
            <xs:restriction base="xs:string">
              <xs:whiteSpace value="collapse"/>
              <xs:minLength value="1"/>
            </xs:restriction>
          </xs:simpleType>
        </xs:element>
        <xs:element name="name">
          <xs:simpleType>
            <xs:restriction base="xs:string">
              <xs:whiteSpace value="replace"/>
              <xs:minLength value="1"/>
            </xs:restriction>
          </xs:simpleType>
        </xs:element>
        <xs:element name="description">
          <xs:simpleType>
            <xs:restriction base="xs:string">
              <xs:whiteSpace value="preserve"/>
            </xs:restriction>
          </xs:simpleType>
        </xs:element>
        <xs:element name="release-date" type="xs:date"/>
        <xs:element name="release-notes">
          <xs:simpleType>
            <xs:restriction base="xs:string">
              <xs:whiteSpace value="preserve"/>
            </xs:restriction>
          </xs:simpleType>
        </xs:element>
        <xs:element name="torrent-file">
          <xs:simpleType>
            <xs:restriction base="xs:string">
              <xs:whiteSpace value="collapse"/>
              <xs:minLength value="1"/>
            </xs:restriction>
          </xs:simpleType>
        </xs:element>
        <xs:element name="archive-file">
          <xs:simpleType>
            <xs:restriction base="xs:string">
              <xs:whiteSpace value="collapse"/>
              <xs:minLength value="1"/>
            </xs:restriction>
          </xs:simpleType>
        </xs:element>
        <xs:choice>
          <xs:element ref="hcl"/>
          <xs:element name="hcl-file">
            <xs:simpleType>
              <xs:restriction base="xs:string">
                <xs:whiteSpace value="collapse"/>
                <xs:minLength value="1"/>
              </xs:restriction>
            </xs:simpleType>
          </xs:element>
        </xs:choice>
        <xs:element name="updates" minOccurs="0">
          <xs:simpleType>
            <xs:restriction base="xs:string">
              <xs:whiteSpace value="collapse"/>
              <xs:minLength value="1"/>
            </xs:restriction>
          </xs:simpleType>
        </xs:element>
        <xs:element name="antiviruses" minOccurs="0">
          <xs:simpleType>
            <xs:restriction base="xs:string">
              <xs:whiteSpace value="collapse"/>
              <xs:minLength value="1"/>
            </xs:restriction>
          </xs:simpleType>
        </xs:element>
        <xs:element name="disk-usage">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="archive">
                <xs:complexType>
                  <xs:attribute name="size" type="xs:long" use="required"/>
                </xs:complexType>
              </xs:element>
              <xs:element name="distribution">
                <xs:complexType>
                  <xs:attribute name="size" type="xs:long" use="required"/>
                </xs:complexType>
              </xs:element>
              <xs:element name="installation">
                <xs:complexType>
                  <xs:sequence>
                    <xs:element name="dir" maxOccurs="unbounded">
                      <xs:complexType>
                        <xs:attribute name="path" use="required">
                          <xs:simpleType>
                            <xs:restriction base="xs:string">
                              <xs:whiteSpace value="collapse"/>
                              <xs:minLength value="1"/>
                              <xs:maxLength value="255"/>
                            </xs:restriction>
                          </xs:simpleType>
                        </xs:attribute>
                        <xs:attribute name="size" type="xs:long" use="required"/>
                      </xs:complexType>
                    </xs:element>
                  </xs:sequence>
                </xs:complexType>
              </xs:element>
            </xs:sequence>
          </xs:complexType>
        </xs:element>
        <xs:element name="os-distributions">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="os-group" maxOccurs="unbounded">
                <xs:complexType>
                  <xs:sequence>
                    <xs:element name="os-distribution" maxOccurs="unbounded">
                      <xs:complexType>
                        <xs:sequence>
                          <xs:element name="release-file">
                            <xs:simpleType>
                              <xs:restriction base="xs:string">
                                <xs:whiteSpace value="collapse"/>
                                <xs:minLength value="1"/>
                              </xs:restriction>
                            </xs:simpleType>
                          </xs:element>
                          <xs:element name="release-string">
                            <xs:simpleType>
                              <xs:restriction base="xs:string">
                                <xs:whiteSpace value="preserve"/>
                                <xs:minLength value="1"/>
                              </xs:restriction>
                            </xs:simpleType>
                          </xs:element>
                        </xs:sequence>
                        <xs:attribute name="release" type="xs:string" use="required"/>
                      </xs:complexType>
                    </xs:element>
                  </xs:sequence>
                  <xs:attribute name="name" type="xs:string" use="required"/>
                </xs:complexType>
              </xs:element>
            </xs:sequence>
          </xs:complexType>
        </xs:element>
        <xs:element name="templates">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="template" type="templateType" minOccurs="0" maxOccurs="unbounded"/>
            </xs:sequence>
          </xs:complexType>
        </xs:element>
        <xs:any namespace="##any" processContents="lax" minOccurs="0" maxOccurs="unbounded"/>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
  <xs:element name="calivane">
    <xs:annotation>
      <xs:documentation>calivane is the root element</xs:documentation>
    </xs:annotation>
    <xs:complexType>
      <xs:sequence>
        <xs:element name="platform" minOccurs="0" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="arch" minOccurs="0" maxOccurs="unbounded">
                <xs:complexType>
                  <xs:sequence>
                    <xs:element ref="distribution" minOccurs="0" maxOccurs="unbounded"/>
                  </xs:sequence>
                  <xs:attribute name="id" type="xs:string" use="required"/>
                </xs:complexType>
              </xs:element>
            </xs:sequence>
            <xs:attribute name="id" type="xs:string" use="required"/>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
      <xs:attribute name="xmlversion" type="xs:string" use="required"/>
    </xs:complexType>
  </xs:element>
  <xs:complexType name="templateType">
    <xs:sequence>
      <xs:element name="name">
        <xs:simpleType>
          <xs:restriction base="xs:string">
            <xs:minLength value="1"/>
            <xs:whiteSpace value="replace"/>
          </xs:restriction>
        </xs:simpleType>
      </xs:element>
      <xs:element name="description">
        <xs:simpleType>
          <xs:restriction base="xs:string">
            <xs:whiteSpace value="preserve"/>
            <xs:minLength value="1"/>
          </xs:restriction>
        </xs:simpleType>
      </xs:element>
      <xs:element name="torrent-file" minOccurs="0">
        <xs:simpleType>
          <xs:restriction base="xs:string">
            <xs:whiteSpace value="collapse"/>
            <xs:minLength value="1"/>
          </xs:restriction>
        </xs:simpleType>
      </xs:element>
      <xs:element name="archive-file" minOccurs="0">
        <xs:simpleType>
          <xs:restriction base="xs:string">
            <xs:whiteSpace value="collapse"/>
            <xs:minLength value="1"/>
          </xs:restriction>
        </xs:simpleType>
      </xs:element>
      <xs:element name="disk-usage" minOccurs="0">
        <xs:complexType>
          <xs:sequence>
            <xs:element name="archive">
              <xs:complexType>
                <xs:attribute name="size" type="xs:long" use="required"/>
              </xs:complexType>
            </xs:element>
            <xs:element name="distribution">
              <xs:complexType>
                <xs:attribute name="size" type="xs:long" use="required"/>
              </xs:complexType>
            </xs:element>
          </xs:sequence>
        </xs:complexType>
      </xs:element>
      <xs:element name="registry-path" minOccurs="0">
        <xs:simpleType>
          <xs:restriction base="xs:string">
            <xs:whiteSpace value="collapse"/>
            <xs:minLength value="1"/>
          </xs:restriction>
        </xs:simpleType>
      </xs:element>
      <xs:element name="templates" minOccurs="0">
        <xs:complexType>
          <xs:sequence>
            <xs:element name="template" type="templateType" minOccurs="0" maxOccurs="unbounded"/>
          </xs:sequence>
        </xs:complexType>
      </xs:element>
    </xs:sequence>
    <xs:attribute name="default-install" type="xs:boolean"/>
    <xs:attribute name="hidden" type="xs:boolean"/>
    <xs:attribute name="codepage" type="xs:int"/>
    <xs:attribute name="sp" type="xs:int"/>
    <xs:attribute name="base" type="xs:string"/>
  </xs:complexType>
</xs:schema>
)xsd";

// The array's size minus its terminating NUL, so the parser reads exactly the schema text; a
// three-character literal has sizeof 4 and gives 3. This only works while INDEX_SCHEMA stays an
// array: for a pointer, sizeof gives the pointer's size.
const size_t INDEX_SCHEMA_SIZE = sizeof INDEX_SCHEMA - 1;
